#!/bin/bash
# `korvane PROJECT` opens the project at start: its backup appears beside it
# and its title shows in the main menu bar. A PROJECT that cannot be read
# shows the "Error" popup and the program keeps running. --version, --help
# and a wrong argument answer without a window.
source "$(dirname "$0")/common.sh" "$@"

out=$("$KORVANE" --version 2>"$WORK/err") || fail "--version exit code $?"
[[ "$out" =~ ^korvane\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
[ -s "$WORK/err" ] && fail "--version wrote to standard error"
"$KORVANE" --help >"$WORK/out" 2>"$WORK/err" || fail "--help exit code $?"
grep -q '^Usage: korvane \[PROJECT\]' "$WORK/out" || fail "--help printed: $(cat "$WORK/out")"
for args in "--bogus" "-x game.vedrak" "one.vedrak two.vedrak"; do
    # shellcheck disable=SC2086
    "$KORVANE" $args >"$WORK/out" 2>"$WORK/err"
    rc=$?
    [ "$rc" = 2 ] || fail "$args: exit code $rc"
    [ -s "$WORK/out" ] && fail "$args: standard output: $(cat "$WORK/out")"
    [ "$(grep -c '' "$WORK/err")" = 1 ] || fail "$args: not one line: $(cat "$WORK/err")"
    grep -q '^korvane: ' "$WORK/err" || fail "$args: $(cat "$WORK/err")"
done

# The right end of the main menu bar's text (the project line ends it).
menu_text_end() {
    import -display "$DISPLAY" -window root -crop 1800x13+100+3 +repage "$WORK/menu.png" 2>/dev/null || fail "no screenshot"
    local box
    box=$(convert "$WORK/menu.png" -fuzz 10% -trim -format '%@' info:)  # WxH+X+Y
    local width=${box%%x*} rest=${box#*+}
    echo $((100 + ${rest%%+*} + width))
}
# The middle of the screen, where the popups open.
middle_hash() {
    import -display "$DISPLAY" -window root -crop 800x400+560+340 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

start_xvfb
start_program "$KORVANE" "$WORK/plain"
wid=$(wait_for_window) || fail "$wid"
NEW_END=$(menu_text_end)
NEW_MIDDLE=$(middle_hash)
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"

# A project whose title is 30 characters longer than a new project's.
TITLE="Knight and the thirty characters more"
mkdir -p "$WORK/run"
sed "s/\"title\" : \"NewSprites\"/\"title\" : \"$TITLE\"/" "$ROOT/tests/data/new_project.vedrak" >"$WORK/run/knight.vedrak"
grep -q "$TITLE" "$WORK/run/knight.vedrak" || fail "fixture"
start_program "$KORVANE" "$WORK/run" knight.vedrak
wid=$(wait_for_window) || fail "$wid"
wait_for_file "$WORK/run/knight.vedrak.bak" || fail "no backup: the project was not loaded"
wait_until_drawn
cmp -s "$WORK/run/knight.vedrak" "$WORK/run/knight.vedrak.bak" || fail "the backup differs from the project"
LOADED_END=$(menu_text_end)
[ "$LOADED_END" -ge $((NEW_END + 150)) ] || fail "the menu bar ends at $LOADED_END, a new project's at $NEW_END: no title"
[ "$(middle_hash)" = "$NEW_MIDDLE" ] || fail "a popup opened after a good load"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after loading"
[ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "standard error output"; }

# A missing project: the error popup, and the program keeps running.
start_program "$KORVANE" "$WORK/missing" missing.vedrak
wid=$(wait_for_window) || fail "$wid"
[ "$(middle_hash)" != "$NEW_MIDDLE" ] || fail "no popup for a missing project"
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
"$X11_CLOSE" "$wid"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the error"
[ -z "$(ls -A "$WORK/missing")" ] || fail "files written: $(ls -A "$WORK/missing")"
echo PASS
