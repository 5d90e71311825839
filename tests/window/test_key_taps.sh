#!/bin/bash
# Shortcuts typed as quick taps (key down and up within one frame) act:
# Ctrl+S on a new project opens the save chooser, whose name field takes the
# typed name, and Enter saves the project under it.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app
wid=$(wait_for_window) || exit 1
xdotool keydown --delay 0 ctrl keydown --delay 0 s keyup --delay 0 s keyup --delay 0 ctrl
sleep 2  # the chooser opens in the next frame; give a loaded machine time
xdotool type --delay 20 tapped
xdotool key Return
for _ in $(seq 1 50); do
    [ -f "$WORK/run/tapped.vedrak" ] && break
    sleep 0.1
done
[ -f "$WORK/run/tapped.vedrak" ] || fail "Ctrl+S typed as a tap did not lead to a saved project"
head -1 "$WORK/run/tapped.vedrak" | grep -qx "{" || fail "the saved file is not a project"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS
