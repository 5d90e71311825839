#!/bin/bash
# Without the grid images the program still starts, draws, and says nothing about them.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
start_app no-assets
wid=$(wait_for_window) || exit 1
colours=$(distinct_colours)
[ "$colours" -gt 20 ] || fail "nothing was drawn"
"$X11_CLOSE" "$wid"
wait_for_exit
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc"
grep -q "Impossible" "$WORK/stderr" && fail "a missing image was reported"
echo PASS
