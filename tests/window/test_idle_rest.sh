#!/bin/bash
# The untouched window rests: once the start-up frames are drawn, no frame is
# drawn for a second without input. A click after that is drawn at once (the
# "Project" menu opens), and the loop rests again afterwards. Frames are counted
# through KORVANE_FRAME_FD, which makes the program write one byte per frame
# (common.sh). On a busy machine the start-up frames and those after the
# click come slowly: the test waits until none came for a second (up to a
# minute), then checks that none comes in the next second.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app

wid=$(wait_for_window) || exit 1
wait_for_rest 1 || fail "the loop did not rest after the start-up frames ($(frames) frames)"
started=$(frames)
[ "$started" -ge 1 ] || fail "no frame counted at start-up"
sleep 1
[ "$(frames)" = "$started" ] || fail "$(( $(frames) - started )) frames drawn in a second without input"

before=$(screen_hash)
xdotool mousemove --window "$wid" 25 10 click 1
wait_for_screen_change "$before" || fail "the click on the Project menu was not drawn"
clicked=$(frames)
[ "$clicked" -gt "$started" ] || fail "the screen changed without a frame counted"
wait_for_rest 1 || fail "the loop did not rest again after the click"
settled=$(frames)
sleep 1
[ "$(frames)" = "$settled" ] || fail "the loop did not rest again after the click"

"$X11_CLOSE" "$wid" || fail "cannot send the close request"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "PASS (frames: $started at start-up, $settled after the click)"
