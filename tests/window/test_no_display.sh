#!/bin/bash
# When SDL cannot start, "Error: " and SDL's message go to standard output and the exit code is 1.
source "$(dirname "$0")/common.sh" "$@"
cd "$WORK"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$KORVANE")
rc=$?
[ "$rc" = 1 ] || fail "exit code $rc, expected 1"
case "$out" in
    "Error: "?*) ;;
    *) fail "standard output was: $out" ;;
esac
echo PASS
