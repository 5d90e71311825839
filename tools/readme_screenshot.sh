#!/bin/bash
# Makes docs/screenshot.png, the README's picture of the editor: the program
# under a private Xvfb with docs/knight.vedrak opened at start, from its folder,
# so the project line shows the file's own name and no temporary path.
# usage: tools/readme_screenshot.sh [KORVANE_BINARY]   (from the project root, after make build)
set -eu
KORVANE=$(realpath "${1:-build/korvane}")
ROOT=$(pwd)
WORK=$(mktemp -d /tmp/korvane-readme.XXXXXX)
XVFB_PID=
APP_PID=
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

mkfifo "$WORK/display.fifo"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/display.fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r -t 20 number < "$WORK/display.fifo"
export DISPLAY=":$number"

mkdir -p "$WORK/sprites"
cp -r "$ROOT/Assets" "$ROOT/docs/knight.vedrak" "$WORK/sprites/"
# Settings of its own, so nothing of the user's shows.
(cd "$WORK/sprites" && HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" exec "$KORVANE" knight.vedrak >/dev/null 2>&1) &
APP_PID=$!
for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^Korvane$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
done
sleep 2
xdotool key --window "$wid" F1  # the palettes beside the editor
sleep 1
# The preview's "x16" button, where the first layout puts it, so the knight fills the preview.
xdotool mousemove --window "$wid" 738 396 click 1
sleep 1
import -window root "$WORK/shot.png"
convert "$WORK/shot.png" -resize 1280x720 -strip "$ROOT/docs/screenshot.png"
echo "wrote docs/screenshot.png"
