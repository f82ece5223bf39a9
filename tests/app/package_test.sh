#!/usr/bin/env bash
# The Debian package as a player gets it: scripts/package makes the .deb; unpacked into an empty root, the
# installed game prints its version, runs headless from an unrelated working directory, finds the content
# installed beside it (not the source tree's), draws text, and lists its desktop entry, icons and man page.
#   tests/app/package_test.sh [SOURCE_DIR]
set -u
source_dir="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
unset TWINROLL_CONTENT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version="$(sed -n 's/^project(twinroll VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
deb="$(TWINROLL_PACKAGE_DIR="${TWINROLL_PACKAGE_DIR:-$source_dir/build-package}" TWINROLL_JOBS="${TWINROLL_JOBS:-$(nproc)}" "$source_dir/scripts/package" | tail -n 1)"
[ -f "$deb" ] || { echo "FAIL: scripts/package made no .deb"; exit 1; }
echo "ok: scripts/package made $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "the package does not depend on SDL: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q "fonts-dejavu-core" || fail "the package does not depend on its font"

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/twinroll usr/share/twinroll/scenes usr/share/applications/twinroll.desktop \
         usr/share/icons/hicolor/48x48/apps/twinroll.png usr/share/icons/hicolor/128x128/apps/twinroll.png \
         usr/share/icons/hicolor/256x256/apps/twinroll.png usr/share/man/man6/twinroll.6; do
    [ -e "$root/$f" ] || fail "the package has no $f"
done
[ -e "$root/usr/share/twinroll/fixtures" ] && fail "the package carries the test fixtures"

game="$root/usr/bin/twinroll"
got="$("$game" --version)"
[ "$got" = "twinroll $version" ] && echo "ok: --version says '$got'" || fail "--version says '$got', expected 'twinroll $version'"

mkdir "$work/elsewhere" "$work/data"
if (cd "$work/elsewhere" && timeout 60 "$game" --headless --frames 10 --data-dir "$work/data" \
        --screenshot "$work/level1.png" >"$work/out" 2>"$work/err"); then
    echo "ok: the installed game ran 10 frames from another folder"
else
    fail "the installed game failed: $(cat "$work/out" "$work/err")"
fi
[ -s "$work/err" ] && fail "the installed game wrote to stderr: $(head -c 300 "$work/err")"
[ -s "$work/level1.png" ] || fail "no screenshot"
first="$(head -n 1 "$work/data/twinroll.log")"
case "$first" in
    *"twinroll $version (content $root/usr/share/twinroll,"*) echo "ok: the log's first line: ${first#*] }" ;;
    *) fail "the log's first line does not name the installed content: $first" ;;
esac
grep -q "Text is off" "$work/data/twinroll.log" && fail "the installed game found no font"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
