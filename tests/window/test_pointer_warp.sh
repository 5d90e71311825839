#!/bin/bash
# The pointer moved by a warp alone (xdotool mousemove, no click), as remote
# desktops and test drivers move it: the canvas shows the hovered cell, and
# a second warp moves the hover.
source "$(dirname "$0")/common.sh" "$@"
PROBE="$(dirname "$X11_CLOSE")/probe_positions"
[ -x "$PROBE" ] || fail "no probe_positions next to $X11_CLOSE"

# Up to 40 s: a machine busy building can take that long for a frame.
changed_from() {
    for _ in 1 2 3 4; do
        wait_for_screen_change "$1" && return 0
    done
    return 1
}

start_xvfb
start_app
wid=$(wait_for_window) || exit 1
(cd "$WORK/run" && "$PROBE") >"$WORK/positions" 2>"$WORK/probe.err" || { cat "$WORK/probe.err"; fail "probe_positions"; }
POS=$(awk '$1 == "canvas" { print $2, $3 }' "$WORK/positions")
[ -n "$POS" ] || fail "no position for the canvas"
read -r left top <<<"$POS"

# Away from the canvas first, then settled.
xdotool mousemove --window "$wid" 5 5
sleep 0.5
wait_until_drawn
away=$(screen_hash)
xdotool mousemove --window "$wid" $((left + 15 * 3 + 7)) $((top + 15 * 4 + 7))
changed_from "$away" || fail "a warp onto the canvas shows no hover"
wait_until_drawn
first=$(screen_hash)
xdotool mousemove --window "$wid" $((left + 15 * 9 + 7)) $((top + 15 * 11 + 7))
changed_from "$first" || fail "a second warp does not move the hover"
echo PASS
