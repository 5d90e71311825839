#!/bin/bash
# A GL context that cannot be had (the driver offers only OpenGL 2.1) is
# reported like an SDL start-up failure instead of running on.
source "$(dirname "$0")/common.sh" "$@"
start_xvfb
cd "$WORK"
out=$(MESA_GL_VERSION_OVERRIDE=2.1 timeout 20 "$KORVANE")
rc=$?
[ "$rc" = 1 ] || [ "$rc" = 2 ] || fail "exit code $rc, expected 1 or 2"
case "$out" in
    "Error: "?* | "Failed to initialize OpenGL loader!") ;;
    *) fail "standard output was: $out" ;;
esac
echo PASS
