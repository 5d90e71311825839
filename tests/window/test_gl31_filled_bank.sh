#!/bin/bash
# On an OpenGL 3.1 context the renderer has no vertex offsets, so a draw list
# holds at most 65,535 vertices. A project whose 64 patterns are all filled is
# opened through the chooser: the program keeps running, draws it, and a close
# request ends it with exit code 0.
source "$(dirname "$0")/common.sh" "$@"
PROBE="$(dirname "$X11_CLOSE")/probe_positions"
[ -x "$PROBE" ] || fail "no probe_positions next to $X11_CLOSE"
export MESA_GL_VERSION_OVERRIDE=3.1

# The project: one palette, 64 patterns with every pixel set, one Sprite GFX.
mkdir -p "$WORK/run"
ones=$(printf '1, %.0s' $(seq 1 255))1
falses=$(printf 'false, %.0s' $(seq 1 15))false
patterns=
for k in $(seq 0 63); do
    colours=$(for y in $(seq 0 15); do printf '%d, ' $(( (y + k) % 15 + 1 )); done)
    patterns+="${patterns:+, }[[$ones], [$falses], [${colours%, }]]"
done
cat >"$WORK/run/filled.vedrak" <<JSON
{
  "exportDirectory" : ".",
  "palettes" : [["Filled", [0, 0, 1041, 1911, 39, 1398, 37, 1889, 598, 1911, 1653, 1655, 258, 1363, 1638, 1911]]],
  "sprites" : [$patterns],
  "spritesGFX" : [["Filled", [[0, 0, 0], [16, 0, 1]]]],
  "title" : "Filled",
  "version" : "0.9"
}
JSON

start_xvfb
start_app
wid=$(wait_for_window) || exit 1
(cd "$WORK/run" && "$PROBE" filled.vedrak) >"$WORK/positions" 2>"$WORK/probe.err" \
    || { cat "$WORK/probe.err"; fail "probe_positions"; }
pos() { awk -v name="$1" '$1 == name { print $2, $3 }' "$WORK/positions"; }
[ -n "$(pos load_row)" ] || fail "no position for the project's row in the chooser"

# Ctrl+O held a tenth of a second.
ctrl_o() { xdotool keydown ctrl keydown o && sleep 0.1 && xdotool keyup o keyup ctrl; }
before=$(screen_hash)
act ctrl_o || fail "Ctrl+O was not drawn"
act xdotool mousemove --window "$wid" $(pos load_row) click 1 || fail "the click on the project's row was not drawn"
act xdotool mousemove --window "$wid" $(pos load_ok) click 1 || fail "the click on OK was not drawn"
wait_for_file "$WORK/run/filled.vedrak.bak" || fail "the project was not loaded"
# Frames with the bank on screen.
act xdotool mousemove --window "$wid" 1900 1070 || fail "the frames after loading were not drawn"
kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/stderr"; fail "the program ended after loading the project"; }
[ "$(screen_hash)" != "$before" ] || fail "the loaded project was not drawn"
colours=$(distinct_colours)
[ "$colours" -gt 20 ] || fail "the window shows $colours colours"

"$X11_CLOSE" "$wid" || fail "cannot send the close request"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the close request"
echo PASS
