#!/bin/bash
# Enter typed as a quick tap (key down and up within one frame's events)
# reaches a text field: the save chooser's name field takes it and saves.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app
wid=$(wait_for_window) || exit 1
xdotool keydown ctrl keydown s
sleep 0.3
xdotool keyup s keyup ctrl
sleep 2  # the chooser opens in the next frame; give a loaded machine time
xdotool type --delay 20 entered
sleep 0.5
xdotool keydown --delay 0 Return keyup --delay 0 Return
for _ in $(seq 1 30); do
    [ -f "$WORK/run/entered.vedrak" ] && break
    sleep 0.1
done
[ -f "$WORK/run/entered.vedrak" ] || fail "Enter typed as a tap did not confirm the chooser"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS
