#!/usr/bin/env bash
# The menu played with keys only: START has the focus when the menu opens, the arrows move it (Left to
# TRY IT, Right back), Return presses START and Level 1 loads; in the level the arrows roll the ball and
# Escape opens the pause popup, where the arrows reach VOLUME and Return opens the volumes over it; Escape
# closes them and leaves the pause popup, and Return on its continue button resumes.
#   tests/app/keyboard_menu_test.sh path/to/twinroll
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cat >"$work/keys.script" <<'SCRIPT'
wait for scene "Menu"
wait 1s
tap Left
wait 2 frames
tap Right
wait 2 frames
tap Return
wait for scene "Level 1" within 5s
wait 1s
hold Right for 0.5s
tap Escape
wait until "PausePopup" active within 2s
wait 1s
tap Up
wait 2 frames
tap Right
wait 2 frames
tap Return
wait until "SettingsPopup" active within 2s
wait 1s
tap Left
wait 2 frames
tap Escape
wait until "SettingsPopup" inactive within 2s
wait until "PausePopup" active within 0.1s
wait 1s
tap Return
wait until "PausePopup" inactive within 3s
SCRIPT
out="$(timeout 120 "$game" --headless --data-dir "$work/data" --script "$work/keys.script" 2>&1)"
code=$?
echo "$out"
if [ "$code" -ne 0 ]; then
    echo "FAIL: the keys-only run ended with code $code"
    exit 1
fi
echo "ok: the menu, Level 1, its pause popup and the volumes were played with keys only"
