# Shared helpers of the real-window tests: a private Xvfb, the program in a
# scratch working directory, waiting for its window, closing it.
# Usage: source common.sh KORVANE_BINARY PROJECT_ROOT X11_CLOSE_BINARY
set -u
KORVANE=$1
ROOT=$2
X11_CLOSE=$3
WORK=$(mktemp -d)
# The program keeps its settings here, never in the user's own folder.
export XDG_CONFIG_HOME="$WORK/config"
XVFB_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

start_xvfb() {
    exec 3<> "$WORK/displayfd"
    rm -f "$WORK/displayfd"
    local fifo="$WORK/display.fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number < "$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# Runs the program in $WORK/run (with Assets unless told "no-assets").
start_app() {
    mkdir -p "$WORK/run"
    [ "${1:-}" = "no-assets" ] || cp -r "$ROOT/Assets" "$WORK/run/"
    (cd "$WORK/run" && exec "$KORVANE" >"$WORK/stdout" 2>"$WORK/stderr") &
    APP_PID=$!
}

# Runs BINARY (with the remaining arguments) in folder DIR, made if needed.
start_program() {
    local binary=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    (cd "$dir" && exec "$binary" "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
    APP_PID=$!
}

# Prints the id of the window titled "Korvane" once it exists and has drawn a few frames.
wait_for_window() {
    local wid=
    for _ in $(seq 1 300); do  # up to 30 s: a loaded machine can be that slow
        wid=$(xdotool search --name '^Korvane$' 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before showing its window"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window titled Korvane"
    sleep 1
    wait_until_drawn
    echo "$wid"
}

# Waits (up to 20 s) until the screen shows more than a few colours and has
# stayed the same for a second: on a loaded machine the first frames can
# take longer than the second wait_for_window gives.
wait_until_drawn() {
    local previous= same=0 now
    for _ in $(seq 1 80); do
        now=$(screen_hash)
        if [ "$now" = "$previous" ]; then
            same=$((same + 1))
        else
            same=0
        fi
        previous=$now
        if [ "$same" -ge 4 ] && [ "$(distinct_colours)" -gt 20 ]; then
            return 0
        fi
        sleep 0.25
    done
}

# Waits for the program to end and sets EXIT_CODE ("timeout" after 10 s).
# Not to be called in a subshell: only this shell can wait for its child.
wait_for_exit() {
    EXIT_CODE=timeout
    for _ in $(seq 1 100); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID"
            EXIT_CODE=$?
            APP_PID=
            return
        fi
        sleep 0.1
    done
}

distinct_colours() {
    import -display "$DISPLAY" -window root "$WORK/shot.png" 2>/dev/null || fail "no screenshot"
    convert "$WORK/shot.png" -format %k info:
}

# Starts BINARY in DIR, waits for its window, sets SCREEN to the fingerprint
# of what it shows, closes it and checks it ended with exit code 0.
screen_of() {
    start_program "$@"
    local wid
    wid=$(wait_for_window) || fail "$wid"
    SCREEN=$(screen_hash)
    "$X11_CLOSE" "$wid" || fail "cannot send the close request"
    wait_for_exit
    [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE ($1 in $2)"
}

# Fingerprint of what the screen shows now.
screen_hash() {
    import -display "$DISPLAY" -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits (up to 10 s) until the screen differs from the fingerprint $1.
wait_for_screen_change() {
    for _ in $(seq 1 100); do
        [ "$(screen_hash)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
