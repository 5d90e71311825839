#!/bin/bash
# Settings live in $XDG_CONFIG_HOME/korvane/, made when first written: the
# window reopens at the size and place it had, the interface scale is kept, keys the program does not know
# are kept, an imgui.ini in the working folder is used once and copied there,
# and a settings folder that cannot be made changes nothing else.
source "$(dirname "$0")/common.sh" "$@"
export HOME="$WORK/home"  # nothing may fall back to the real home
mkdir -p "$HOME"
CFG="$XDG_CONFIG_HOME/korvane"
start_xvfb

[ -e "$XDG_CONFIG_HOME" ] && fail "the settings folder exists before the first run"
start_program "$KORVANE" "$WORK/run"
wid=$(wait_for_window) || fail "$wid"
act xdotool windowsize "$wid" 1200 700 || fail "no frames after the resize"
act xdotool windowmove "$wid" 40 30 || fail "no frames after the move"
"$X11_CLOSE" "$wid" || fail "cannot send the close request"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "standard error output"; }
for line in window.width=1200 window.height=700 window.x=40 window.y=30; do
    grep -qx "$line" "$CFG/settings.conf" || fail "no $line in settings.conf: $(cat "$CFG/settings.conf")"
done
grep -qE '^ui.scale=(100|125|150|200|300)$' "$CFG/settings.conf" || fail "no interface scale in settings.conf"
grep -q '^\[Window\]\[Sprite Editor\]' "$CFG/imgui.ini" || fail "no window layout in $CFG/imgui.ini"
[ -z "$(ls -A "$WORK/run")" ] || fail "files written into the working folder: $(ls -A "$WORK/run")"
[ -z "$(ls -A "$HOME")" ] || fail "files written into HOME: $(ls -A "$HOME")"

# A later version's key and a comment, added by hand.
printf '# kept\nlater.version.key=1\n' >>"$CFG/settings.conf"
start_program "$KORVANE" "$WORK/run"
wid=$(wait_for_window) || fail "$wid"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH x $HEIGHT at $X,$Y" = "1200 x 700 at 40,30" ] || fail "reopened as $WIDTH x $HEIGHT at $X,$Y"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE on the second run"
grep -qx 'later.version.key=1' "$CFG/settings.conf" || fail "an unknown key was dropped"
grep -qx '# kept' "$CFG/settings.conf" || fail "a comment was dropped"
grep -qx 'window.width=1200' "$CFG/settings.conf" || fail "the width was lost"

# The imgui.ini of earlier versions, in the working folder.
export XDG_CONFIG_HOME="$WORK/config2"
mkdir -p "$WORK/legacy"
printf '[Window][Sprite Editor]\nPos=300,200\nSize=900,700\nCollapsed=0\n\n' >"$WORK/legacy/imgui.ini"
cp "$WORK/legacy/imgui.ini" "$WORK/imgui.ini.orig"
screen_of "$KORVANE" "$WORK/legacy"
grep -qx 'Pos=300,200' "$XDG_CONFIG_HOME/korvane/imgui.ini" \
    || fail "the working folder's layout was not used: $(cat "$XDG_CONFIG_HOME/korvane/imgui.ini")"
cmp -s "$WORK/legacy/imgui.ini" "$WORK/imgui.ini.orig" || fail "the working folder's imgui.ini was changed"
[ "$(ls -A "$WORK/legacy")" = "imgui.ini" ] || fail "files written into the working folder: $(ls -A "$WORK/legacy")"

# A file where the settings folder would be made: said once, nothing else changes.
export XDG_CONFIG_HOME="$WORK/a-file"
echo "not a folder" >"$XDG_CONFIG_HOME"
start_program "$KORVANE" "$WORK/run3"
wid=$(wait_for_window) || fail "$wid"
act xdotool windowsize "$wid" 1000 600 || fail "no frames after the resize"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE with an unusable settings folder"
[ "$(grep -c '' "$WORK/stderr")" = 1 ] || { cat "$WORK/stderr"; fail "not exactly one line of complaint"; }
grep -q "settings are not kept" "$WORK/stderr" || fail "the complaint: $(cat "$WORK/stderr")"
[ "$(cat "$XDG_CONFIG_HOME")" = "not a folder" ] || fail "the file in the way was changed"
[ -z "$(ls -A "$WORK/run3")" ] || fail "files written into the working folder: $(ls -A "$WORK/run3")"
[ -z "$(ls -A "$HOME")" ] || fail "files written into HOME: $(ls -A "$HOME")"
echo PASS
