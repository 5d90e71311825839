#!/bin/bash
# The drawing tools with real keys and a real drag: L and a drag from cell
# (0, 0) to cell (15, 15) draw the diagonal; R and a drag draw a closed
# rectangle, G and a click inside it fill its inside only. The saved file
# holds exactly those pixels.
source "$(dirname "$0")/common.sh" "$@"
PROBE="$(dirname "$X11_CLOSE")/probe_positions"
[ -x "$PROBE" ] || fail "no probe_positions next to $X11_CLOSE"

pos() {
    POS=$(awk -v name="$1" '$1 == name { print $2, $3 }' "$WORK/positions")
    [ -n "$POS" ] || fail "no position for $1"
}

click_xy() {
    xdotool mousemove --window "$wid" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

# A key held for a few frames, so that the program sees it down.
tap() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.3
}

# A drag from cell ($1, $2) by ($3, $4) cells in three jumps, so that a
# pencil would leave gaps: the button's press carries the position, then
# relative moves (which the program sees).
drag_cells() {
    local x=$1 y=$2 dx=$3 dy=$4
    local steps=3
    xdotool mousemove --window "$wid" $((left + 15 * x + 7)) $((top + 15 * y + 7))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for _ in $(seq 1 "$steps"); do
        xdotool mousemove_relative -- $((15 * dx / steps)) $((15 * dy / steps))
        sleep 0.08
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}

start_xvfb
start_app
wid=$(wait_for_window) || exit 1
RUN="$WORK/run"
(cd "$RUN" && "$PROBE") >"$WORK/positions" 2>"$WORK/probe.err" || { cat "$WORK/probe.err"; fail "probe_positions"; }

pos white
click_xy $POS
pos canvas
read -r left top <<<"$POS"

tap l
drag_cells 0 0 15 15
tap r
drag_cells 9 1 5 5
tap g
click_xy $((left + 15 * 11 + 7)) $((top + 15 * 3 + 7))

pos save_button
click_xy $POS
pos save_name
click_xy $POS
xdotool type --delay 30 "drawn"
sleep 0.2
pos save_ok
click_xy $POS
for _ in $(seq 1 50); do
    [ -f "$RUN/drawn.vedrak" ] && break
    sleep 0.1
done
FILE="$RUN/drawn.vedrak"
[ -f "$FILE" ] || fail "drawn.vedrak was not written"

# Pixel (x, y) of a pattern is entry x * 16 + y of its first list.
pixels=$(sed -n 4p "$FILE" | grep -o '\[\[[0-9, ]*\]' | head -1 | tr -d '[]' | tr ',' '\n' | tr -d ' ' \
    | awk '$1 == 1 { printf "%d ", NR - 1 }')
expected=$(for x in $(seq 0 15); do
    for y in $(seq 0 15); do
        if [ "$x" = "$y" ] || { [ "$x" -ge 9 ] && [ "$x" -le 14 ] && [ "$y" -ge 1 ] && [ "$y" -le 6 ]; }; then
            printf "%d " $((x * 16 + y))
        fi
    done
done)
[ "$pixels" = "$expected" ] || fail "pattern 0 holds pixels at [$pixels], expected [$expected]"

"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS
