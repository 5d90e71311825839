# Shared helpers of the real-window tests: a private Xvfb, the program in a
# scratch working directory, waiting for its window, closing it.
# Usage: source common.sh KORVANE_BINARY PROJECT_ROOT X11_CLOSE_BINARY
#
# The tests run while the whole suite keeps every core busy (and under the
# sanitizers), so they wait for what they need, never for a fixed time: a
# window, a drawn screen, a screen change, a file, frames drawn after an
# input (the program writes one byte per frame to $FRAMES through
# KORVANE_FRAME_FD), each with a time-out long enough for a busy machine.
# A sleep that remains measures something ("no frame for a second").
set -u
KORVANE=$1
ROOT=$2
X11_CLOSE=$3
WORK=$(mktemp -d)
# The program keeps its settings here, never in the user's own folder.
export XDG_CONFIG_HOME="$WORK/config"
XVFB_PID=
APP_PID=
FRAMES="$WORK/frames"  # one byte per frame the program drew
SECONDS_STARTED=$SECONDS

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# Ends the test, with what the program said and how long the test ran.
fail() {
    echo "FAIL: $* (after $((SECONDS - SECONDS_STARTED)) s)"
    local stream
    for stream in stdout stderr; do
        [ -s "$WORK/$stream" ] && { echo "--- the program's $stream:"; tail -n 20 "$WORK/$stream"; }
    done
    exit 1
}

# True while the program runs.
app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# The number of frames the program has drawn.
frames() { stat -c %s "$FRAMES" 2>/dev/null || echo 0; }

# Starts a private X server with a screen of $1 (1920x1080 unless given).
start_xvfb() {
    local screen=${1:-1920x1080}
    exec 3<> "$WORK/displayfd"
    rm -f "$WORK/displayfd"
    local fifo="$WORK/display.fifo"
    rm -f "$fifo"
    mkfifo "$fifo"
    # -noreset: without it the server resets whenever its last client goes
    # (a program run, a screenshot), and a client connecting meanwhile fails.
    Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp -noreset 5>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 60 number < "$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# Runs the program in $WORK/run (with Assets unless told "no-assets").
start_app() {
    mkdir -p "$WORK/run"
    [ "${1:-}" = "no-assets" ] || cp -r "$ROOT/Assets" "$WORK/run/"
    : >"$FRAMES"
    (cd "$WORK/run" && KORVANE_FRAME_FD=7 exec "$KORVANE" >"$WORK/stdout" 2>"$WORK/stderr" 7>>"$FRAMES") &
    APP_PID=$!
}

# Runs BINARY (with the remaining arguments) in folder DIR, made if needed.
start_program() {
    local binary=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    : >"$FRAMES"
    (cd "$dir" && KORVANE_FRAME_FD=7 exec "$binary" "$@" >"$WORK/stdout" 2>"$WORK/stderr" 7>>"$FRAMES") &
    APP_PID=$!
}

# Prints the id of the window titled "Korvane" once it exists and is drawn
# (up to 120 s: the sanitizer build on a machine busy building is that slow).
wait_for_window() {
    local wid= deadline=$((SECONDS + 120))
    while [ "$SECONDS" -lt "$deadline" ]; do
        wid=$(xdotool search --name '^Korvane$' 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        app_running || fail "the program ended before showing its window"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window titled Korvane"
    wait_until_drawn
    echo "$wid"
}

# Waits (up to 60 s) until the program has drawn its frames and rests (no
# frame for half a second) or, where frames are not counted, the screen has
# stayed the same for a second; and the screen shows more than a few colours.
wait_until_drawn() {
    local previous= same=0 now deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if [ "$(frames)" -gt 0 ]; then
            wait_for_rest 0.5 $((deadline - SECONDS)) && [ "$(distinct_colours)" -gt 20 ] && return 0
            sleep 0.25
            continue
        fi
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

# Waits until no frame has been drawn for $1 seconds (a second unless given),
# up to ${2:-60} s; false when the program never rested that long.
wait_for_rest() {
    local quiet=${1:-1} limit=${2:-60} count previous start deadline
    deadline=$((SECONDS + limit))
    previous=$(frames)
    start=$(date +%s.%N)
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
        count=$(frames)
        if [ "$count" != "$previous" ]; then
            previous=$count
            start=$(date +%s.%N)
        elif awk -v a="$start" -v b="$(date +%s.%N)" -v q="$quiet" 'BEGIN { exit !(b - a >= q) }'; then
            return 0
        fi
    done
    return 1
}

# Runs the command (an input sent with xdotool) and waits until the program
# has handled it: the frame it reaches and the three settling frames that
# follow any input (frame_pacer.h), up to 60 s. False when they were not drawn.
act() {
    local mark deadline=$((SECONDS + 60))
    mark=$(frames)
    "$@" || return 1
    while [ "$(frames)" -lt $((mark + 4)) ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        app_running || fail "the program ended"
        sleep 0.05
    done
    # A frame that was under way when the input came may have been one of those:
    # one more, unless the program rests.
    while [ "$(frames)" -lt $((mark + 5)) ]; do
        wait_for_rest 0.3 1 && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
    return 0
}

# Waits (up to ${2:-60} s) for file $1, while the program runs.
wait_for_file() {
    local deadline=$((SECONDS + ${2:-60}))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ -f "$1" ] && return 0
        app_running || fail "the program ended while waiting for $1"
        sleep 0.1
    done
    [ -f "$1" ]
}

# Waits for the program to end and sets EXIT_CODE ("timeout" after 60 s).
# Not to be called in a subshell: only this shell can wait for its child.
wait_for_exit() {
    EXIT_CODE=timeout
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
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

# Waits (up to 60 s) until the screen differs from the fingerprint $1.
wait_for_screen_change() {
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$(screen_hash)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
