#!/bin/bash
# The window titled "Korvane" appears, draws the interface, and a close request
# on an untouched project ends the program with exit code 0.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app
wid=$(wait_for_window) || exit 1
[ "$(xdotool getwindowname "$wid")" = "Korvane" ] || fail "window title"
# A slow build (the sanitizer run on a busy machine) may take a while to draw.
deadline=$((SECONDS + 60))
while colours=$(distinct_colours) && [ "$colours" -le 20 ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.5
done
[ "$colours" -gt 20 ] || fail "the window shows $colours colours: nothing was drawn"
"$X11_CLOSE" "$wid" || fail "cannot send the close request"
wait_for_exit
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc after a close request"
[ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "unexpected standard error output"; }
echo PASS
