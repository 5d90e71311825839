#!/bin/bash
# Keys typed as quick taps (down and up within one frame) act: Ctrl+S on a
# new project opens the save chooser, its name field takes the typed name, and
# an Enter tapped as quickly saves the project under it.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app
wid=$(wait_for_window) || exit 1
before=$(screen_hash)
# The chooser takes its place and focuses its name field over the frames after the tap.
act xdotool keydown --delay 0 ctrl keydown --delay 0 s keyup --delay 0 s keyup --delay 0 ctrl \
    || fail "no frames after Ctrl+S"
wait_for_screen_change "$before" || fail "nothing happened on Ctrl+S"
act xdotool type --delay 20 tapped || fail "no frames after the typed name"
xdotool keydown --delay 0 Return keyup --delay 0 Return
wait_for_file "$WORK/run/tapped.vedrak" || fail "Ctrl+S and Enter typed as taps did not lead to a saved project"
head -1 "$WORK/run/tapped.vedrak" | grep -qx "{" || fail "the saved file is not a project"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS
