#!/usr/bin/env bash
# The command line of the built game: every bad argument is refused before the run with one short,
# printable line on stderr and the exit code it should have; nothing is read without bound.
#   tests/app/command_line_test.sh path/to/twinroll
set -u
game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
failures=0

# The things the cases point at.
mkdir "$work/folder"
mkfifo "$work/pipe.script"
: >"$work/file"
head -c 1048577 /dev/zero | tr '\0' '\n' >"$work/huge.script"
printf 'play "/etc/passwd"\n' >"$work/passwd.script"
printf '\x89PNG\r\n\x1a\n\x1b[2J\x07\xff\xfe\n' >"$work/binary.script"
printf 'play "binary.script"\n' >"$work/plays_binary.script"

# expect CODE TEXT ARGS...: the run exits with CODE and its stderr is one line of printable ASCII, at most
# 300 bytes, containing TEXT.
expect() {
    local code="$1" text="$2"
    shift 2
    local err="$work/stderr"
    timeout 60 "$game" --headless --data-dir "$(mktemp -d -p "$work")" "$@" >/dev/null 2>"$err"
    local got=$?
    local problem=""
    if [ "$got" -ne "$code" ]; then
        problem="exit code $got, expected $code"
    elif [ "$(wc -l <"$err")" -ne 1 ]; then
        problem="stderr has $(wc -l <"$err") lines, expected 1"
    elif [ "$(wc -c <"$err")" -gt 301 ]; then
        problem="stderr is $(wc -c <"$err") bytes long"
    elif LC_ALL=C grep -q '[^[:print:]]' "$err"; then
        problem="stderr holds bytes that are not printable"
    elif ! grep -qF -- "$text" "$err"; then
        problem="stderr does not say '$text'"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: twinroll $*: $problem"
        LC_ALL=C cat -v "$err" | head -c 600
        echo
        failures=$((failures + 1))
    else
        echo "ok: twinroll $* -> $got: $(cat "$err")"
    fi
}

expect 2 "--frames: '99999999999999999999' is not a number of frames" --frames 99999999999999999999
expect 2 "--frames: '-1' is not a number of frames" --frames -1
expect 2 "--seconds: 'nan' is not a number of seconds" --seconds nan
expect 2 "--seconds: 'inf' is not a number of seconds" --seconds inf
expect 2 "--seconds: '-1' is not a number of seconds" --seconds -1
expect 2 "not expected: --no-such-option" --no-such-option
expect 2 "--frames: 'abc' is not a number of frames (a whole number, 0 or more)" --frames abc
expect 2 "--window-size: '1024by768' is not a window size like 1024x768" --window-size 1024by768
expect 2 "--window-size: '10x10' is not a window size like 1024x768" --window-size 10x10

# No mistake may dump a number's range ("0 to 1.79e308", "9223372036854775807").
for args in "--frames abc" "--seconds x" "--seed x" "--window-size 0x0"; do
    # shellcheck disable=SC2086
    if "$game" --headless $args 2>&1 >/dev/null | grep -qE 'e\+?308|9223372036854775807|[0-9]{12,}'; then
        echo "FAIL: twinroll $args dumps a range"
        failures=$((failures + 1))
    fi
done

# --version comes from the project's version.
version="$(sed -n 's/^project(twinroll VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
if [ "$("$game" --version)" != "twinroll $version" ]; then
    echo "FAIL: --version says '$("$game" --version)', expected 'twinroll $version'"
    failures=$((failures + 1))
fi

# Without HOME the game does not guess a data dir in the current folder; it says how to pass one.
mkdir "$work/cwd"
if (cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME timeout 60 "$game" --headless --frames 2 >/dev/null 2>"$work/stderr"); then
    echo "FAIL: the game ran without HOME and without --data-dir"
    failures=$((failures + 1))
elif ! grep -q "pass one with --data-dir DIR" "$work/stderr" || [ -n "$(ls -A "$work/cwd")" ]; then
    echo "FAIL: without HOME: $(cat "$work/stderr"); the current folder holds: $(ls -A "$work/cwd")"
    failures=$((failures + 1))
else
    echo "ok: without HOME -> $(cat "$work/stderr")"
fi

# The windowed game without a display says so and fails instead of running on SDL's offscreen driver.
for driver in "" offscreen; do
    if env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 20 "$game" --data-dir "$work/nodisplay" --frames 2 \
            >/dev/null 2>"$work/stderr"; then
        echo "FAIL: the windowed game ran without a display (SDL_VIDEODRIVER='$driver')"
        failures=$((failures + 1))
    elif [ "$(wc -l <"$work/stderr")" -ne 1 ] || ! grep -q "run it on a desktop, or with --headless" "$work/stderr"; then
        echo "FAIL: without a display (SDL_VIDEODRIVER='$driver'): $(cat "$work/stderr")"
        failures=$((failures + 1))
    else
        echo "ok: no display (SDL_VIDEODRIVER='$driver') -> $(cat "$work/stderr")"
    fi
done

expect 2 "$work/folder: is a folder, not a script file" --script "$work/folder"
expect 2 "/dev/zero: is a device, not a script file" --script /dev/zero
expect 2 "$work/pipe.script: is a pipe, not a script file" --script "$work/pipe.script"
expect 2 "$work/missing.script: no such file" --script "$work/missing.script"
expect 2 "more than the 1 MiB a script may hold" --script "$work/huge.script"
expect 2 "cannot play \"/etc/passwd\": play takes only script files" --script "$work/passwd.script"
expect 2 "binary.script:1: unknown step '\\x89PNG'" --script "$work/plays_binary.script"

expect 2 "--analytics-log '$work/folder' is a folder, not a file" --analytics-log "$work/folder" --frames 2
expect 2 "is in a folder that cannot be created" --analytics-log "$work/file/analytics.jsonl" --frames 2
expect 2 "--screenshot '$work/folder' is a folder, not a file" --screenshot "$work/folder" --frames 2
expect 2 "is in a folder that cannot be created" --screenshot "$work/file/shot.png" --frames 2
if [ -w /dev/full ]; then
    expect 1 "the screenshot could not be saved to '/dev/full'" --screenshot /dev/full --frames 2
fi

# Broken content: a copy of the shipped content with one thing wrong fails the level's load with one line
# naming the file, the object and the field (and for a choice, the allowed values), and exit code 2.
content="$(cd "$(dirname "$0")/../../content" && pwd)"
# broken NAME FILE SED-EXPRESSION: $work/NAME is the content with FILE edited by the expression.
broken() {
    cp -r "$content" "$work/$1"
    sed -i "$3" "$work/$1/$2"
    if cmp -s "$content/$2" "$work/$1/$2"; then
        echo "FAIL: the edit '$3' changed nothing in $2"
        failures=$((failures + 1))
    fi
}
broken no_checkpoint levels/level_3.json '/"checkPoint": "cpStart"/d'
TWINROLL_CONTENT="$work/no_checkpoint" expect 2 \
    "content/levels/level_3.json: object 'Spikes': field 'Spike.checkPoint': is required but not set" --scene "Level 3" --frames 30
broken bad_direction levels/level_5.json 's/"direction": "Left"/"direction": "Lfet"/'
TWINROLL_CONTENT="$work/bad_direction" expect 2 \
    "content/levels/level_5.json: object 'Portal In (id portalIn)': field 'Portal.direction': unknown value \"Lfet\" (expected Left, Right, Top or Bottom)" \
    --scene "Level 5" --frames 30
broken bad_colour prefabs/key_red.json 's/"collisionTag": "Red"/"collisionTag": "Rde"/'
TWINROLL_CONTENT="$work/bad_colour" expect 2 \
    "field 'DoorKey.collisionTag': unknown value \"Rde\" (expected Red or Blue)" --scene "Level 3" --frames 30

# And a good run still passes, its screenshot and log written.
if ! timeout 60 "$game" --headless --data-dir "$work/good" --frames 2 --screenshot "$work/shots/menu.png" \
    --analytics-log "$work/logs/analytics.jsonl" >/dev/null 2>"$work/stderr" ||
    [ -s "$work/stderr" ] || [ ! -s "$work/shots/menu.png" ]; then
    echo "FAIL: a good run with a screenshot did not pass cleanly"
    cat "$work/stderr"
    failures=$((failures + 1))
fi

expect 2 "--remote-config: 'ftp://example.org/rc.json' is not an http, https or file URL" \
    --remote-config ftp://example.org/rc.json
expect 2 "--remote-config: '$work/folder' is not a JSON file" --remote-config "$work/folder"

# Remote configuration from a server on 127.0.0.1: the served WIN_REWARD_COIN is what the win popup credits
# after level 3 (800 coins of the level plus the bonus), a value out of range is skipped with its line, the
# values are kept for an offline start, and a server that is down leaves the built-in bonus of 500.
solutions="$(cd "$(dirname "$0")/../../content/levels/solutions" && pwd)"
cat >"$work/win3.script" <<SCRIPT
wait for scene "Menu" within 10s
wait 0.5s
tap "StartButton"
play "$solutions/level_1.script"
play "$solutions/level_2.script"
wait for scene "Level 3" within 15s
play "$solutions/level_3.script"
wait for scene "Menu" within 10s
wait until "WinPopup" active within 3s
wait 2s
SCRIPT
mkdir -p "$work/srv"
printf '{"WIN_REWARD_COIN": 700, "BALL_MAX_MOVE_SPEED": 10000}' >"$work/srv/rc.json"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/srv" >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
    port="$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)"
    [ -n "$port" ] && break
    sleep 0.1
done
url="http://127.0.0.1:$port/rc.json"

# remote_run NAME COINS TEXT ARGS...: plays win3.script in data dir NAME; the record then holds COINS and the
# run's output says TEXT.
remote_run() {
    local name="$1" coins="$2" text="$3"
    shift 3
    local out="$work/$name.out"
    timeout 60 "$game" --headless --data-dir "$work/$name" --log-level debug --script "$work/win3.script" \
        --clock 2026-12-22T09:00:00 "$@" >"$out" 2>&1
    local got=$?
    local coin
    coin="$("$game" save show --data-dir "$work/$name" 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["coin"])')"
    if [ "$got" -ne 0 ] || [ "$coin" != "$coins" ] || ! grep -qF -- "$text" "$out"; then
        echo "FAIL: remote configuration run '$name' $*: exit $got, coins $coin (expected $coins), '$text' in:"
        grep -E "remote|Fetch|outcome|script:" "$out" | head -10
        failures=$((failures + 1))
    else
        echo "ok: remote configuration run '$name': $coins coins, says '$text'"
    fi
}
if [ -z "$port" ]; then
    echo "FAIL: the test's HTTP server did not start"
    failures=$((failures + 1))
else
    remote_run served 3100 "Remote data loaded and ready (last fetch time 2026-12-22T09:00:00" --remote-config "$url"
    grep -qF "remote config: BALL_MAX_MOVE_SPEED = 10000 is outside 1..20; BALL_MAX_MOVE_SPEED keeps 7" \
        "$work/served.out" || { echo "FAIL: the out-of-range speed was not skipped with its line"; failures=$((failures + 1)); }
    # The next start, offline, on a new record in the same data dir: the kept values count.
    "$game" save reset --data-dir "$work/served" >/dev/null
    cp "$work/served.out" "$work/served-first.out"
    remote_run served 3100 "using the values fetched at 2026-12-22T09:00:00" --remote-config "$url" --offline
    remote_run no_url 2900 "Fetch canceled."
    if grep -qE "\[(warning|error)\]" "$work/no_url.out"; then
        echo "FAIL: a build without a remote configuration server logged more than debug lines"
        failures=$((failures + 1))
    fi
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
remote_run server_down 2900 "Fetch failed for unknown reason" --remote-config "$url"

# After a first start, the come-back reminder is scheduled for the same time the next day.
if ! "$game" notifications --data-dir "$work/no_url" >"$work/notifications.out" 2>&1 ||
    ! grep -qE '^2026-12-23T09:00:0[0-9.]*  GameChannel  2  ""  "' "$work/notifications.out"; then
    echo "FAIL: twinroll notifications does not list the come-back reminder:"
    cat "$work/notifications.out"
    failures=$((failures + 1))
else
    echo "ok: twinroll notifications: $(tail -1 "$work/notifications.out")"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
