#!/bin/bash
# Save and load with real input: "Save Project" in the sprite editor, a name
# typed into the chooser, OK; the project file is written in its layout and
# "Done !" says so. Then Ctrl+O (nothing is unsaved: no question), the file
# picked in the chooser, OK: the project is loaded back and its ".bak" backup
# appears beside it. A close request then ends the program with exit code 0.
# Widget positions come from probe_positions, which runs the same interface
# headless at the window's size.
source "$(dirname "$0")/common.sh" "$@"
PROBE="$(dirname "$X11_CLOSE")/probe_positions"
[ -x "$PROBE" ] || fail "no probe_positions next to $X11_CLOSE"
SHOTS=${KORVANE_E2E_SHOTS:-}  # a folder to keep screenshots in, when debugging

shot() { [ -n "$SHOTS" ] && import -display "$DISPLAY" -window root "$SHOTS/$1.png" 2>/dev/null; true; }

# Sets POS to "x y" of widget $1 from the probe output in $WORK/positions.
pos() {
    POS=$(awk -v name="$1" '$1 == name { print $2, $3 }' "$WORK/positions")
    [ -n "$POS" ] || fail "no position for $1"
}

# Each input waits for the frames that handle it (common.sh: act).
click_at() {
    pos "$1"
    act xdotool mousemove --window "$wid" $POS || fail "no frames after the move to $1"
    act xdotool click 1 || fail "no frames after the click on $1"
}

start_xvfb
start_app
wid=$(wait_for_window) || exit 1
RUN="$WORK/run"
(cd "$RUN" && "$PROBE") >"$WORK/positions" 2>"$WORK/probe.err" || { cat "$WORK/probe.err"; fail "probe_positions"; }

# Save through the chooser.
click_at save_button
shot 1-save-chooser
pos save_name
act xdotool mousemove --window "$wid" $POS click 1 || fail "no frames after the click on the name field"
act xdotool type --delay 30 "level1" || fail "no frames after the typed name"
shot 2-name-typed
click_at save_ok
wait_for_file "$RUN/level1.vedrak" || { shot 3-not-saved; fail "level1.vedrak was not written"; }
# The frames after the click on OK (click_at) have shown the "Done !" popup.
wait_for_rest 0.3 || fail "the program did not rest after the save"
FILE="$RUN/level1.vedrak"

# The layout of a new project's file: six keys in order, one line each.
[ "$(grep -c '' "$FILE")" = 8 ] || fail "expected 8 lines, got $(grep -c '' "$FILE")"
[ "$(sed -n 1p "$FILE")" = "{" ] || fail "line 1: $(sed -n 1p "$FILE")"
[ "$(sed -n 2p "$FILE")" = '  "exportDirectory" : ".",' ] || fail "line 2: $(sed -n 2p "$FILE")"
sed -n 3p "$FILE" | grep -q '^  "palettes" : \[\["MSX1", \[[0-9, ]*\]\], \["MSX2-KETRA", ' || fail "line 3"
blank='\[\[0\(, 0\)\{255\}\], \[false\(, false\)\{15\}\], \[0\(, 0\)\{15\}\]\]'
sed -n 4p "$FILE" | grep -q "^  \"sprites\" : \[$blank\(, $blank\)\{63\}\],\$" || fail "line 4: not 64 blank patterns"
[ "$(sed -n 5p "$FILE")" = '  "spritesGFX" : [],' ] || fail "line 5: $(sed -n 5p "$FILE")"
[ "$(sed -n 6p "$FILE")" = '  "title" : "NewSprites",' ] || fail "line 6: $(sed -n 6p "$FILE")"
[ "$(sed -n 7p "$FILE")" = '  "version" : "0.9"' ] || fail "line 7: $(sed -n 7p "$FILE")"
[ "$(sed -n 8p "$FILE")" = "}" ] || fail "line 8"
[ "$(tail -c 1 "$FILE" | od -An -c | tr -d ' ')" = '\n' ] || fail "no final line break"
[ -e "$FILE.bak" ] && fail "a save wrote a backup"

click_at done_ok

# The chooser now lists the file: find the row to pick.
(cd "$RUN" && "$PROBE" level1.vedrak) >"$WORK/positions" 2>"$WORK/probe.err" \
    || { cat "$WORK/probe.err"; fail "probe_positions"; }

# Load it back: Ctrl+O goes straight to the chooser, nothing being unsaved.
ctrl_o() { xdotool keydown ctrl keydown o && sleep 0.1 && xdotool keyup o keyup ctrl; }
act ctrl_o || fail "no frames after Ctrl+O"
shot 5-load-chooser
click_at load_row
click_at load_ok
wait_for_file "$FILE.bak" || { shot 6-not-loaded; fail "no level1.vedrak.bak after the load"; }
cmp -s "$FILE" "$FILE.bak" || fail "the backup differs from the file it was loaded from"
shot 6-loaded

"$X11_CLOSE" "$wid" || fail "cannot send the close request"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || { shot 7-still-running; fail "exit code $EXIT_CODE after the close request"; }
[ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "unexpected standard error output"; }
echo PASS
