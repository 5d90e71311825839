#!/bin/bash
# Undo and redo with real keys: four cells painted with four clicks, Ctrl+Z
# twice, Ctrl+Y once, then a save through the chooser. The saved file holds
# exactly the three pixels left.
source "$(dirname "$0")/common.sh" "$@"
PROBE="$(dirname "$X11_CLOSE")/probe_positions"
[ -x "$PROBE" ] || fail "no probe_positions next to $X11_CLOSE"

pos() {
    POS=$(awk -v name="$1" '$1 == name { print $2, $3 }' "$WORK/positions")
    [ -n "$POS" ] || fail "no position for $1"
}

# Each input waits for the frames that handle it (common.sh: act).
click_xy() {
    act xdotool mousemove --window "$wid" "$1" "$2" || fail "no frames after the move to $1,$2"
    act xdotool click 1 || fail "no frames after the click at $1,$2"
}

# Ctrl and a key, held a tenth of a second.
hold_chord() { xdotool keydown ctrl keydown "$1" && sleep 0.1 && xdotool keyup "$1" keyup ctrl; }
chord() { act hold_chord "$1" || fail "no frames after Ctrl+$1"; }

start_xvfb
start_app
wid=$(wait_for_window) || exit 1
RUN="$WORK/run"
(cd "$RUN" && "$PROBE") >"$WORK/positions" 2>"$WORK/probe.err" || { cat "$WORK/probe.err"; fail "probe_positions"; }

pos white
click_xy $POS
pos canvas
read -r left top <<<"$POS"
# Cells (1, 2) to (4, 2) of the 15-pixel canvas grid.
for x in 1 2 3 4; do
    click_xy $((left + 15 * x + 7)) $((top + 15 * 2 + 7))
done
chord z
chord z
chord y

pos save_button
click_xy $POS
pos save_name
click_xy $POS
act xdotool type --delay 30 "undone" || fail "no frames after the typed name"
pos save_ok
click_xy $POS
FILE="$RUN/undone.vedrak"
wait_for_file "$FILE" || fail "undone.vedrak was not written"

# Pixel (x, y) of a pattern is entry x * 16 + y of its first list.
pixels=$(sed -n 4p "$FILE" | grep -o '\[\[[0-9, ]*\]' | head -1 | tr -d '[]' | tr ',' '\n' | tr -d ' ' \
    | awk '$1 == 1 { printf "%d ", NR - 1 }')
[ "$pixels" = "18 34 50 " ] || fail "pattern 0 holds pixels at [$pixels], expected 18 34 50 (cells 1..3 of line 2)"
set_count=$(sed -n 4p "$FILE" | grep -o '\[\[[0-9, ]*\]' | tr -d '[]' | tr ',' '\n' | tr -d ' ' | grep -c '^1$')
[ "$set_count" = 3 ] || fail "the bank holds $set_count set pixels, expected 3"

"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS
