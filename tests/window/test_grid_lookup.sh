#!/bin/bash
# The grid images are found beside the executable (the build tree), then in
# the install prefix's share/korvane/, then in Assets/ of the working folder;
# with none anywhere the program draws the same grids itself. Images of the
# right size but another look ("marked") show which file was used. The
# program writes nothing into the folder it was started in.
source "$(dirname "$0")/common.sh" "$@"
BUILD=$(dirname "$KORVANE")
for grid in SPRITE_BG_GRID PATTERN_BG_GRID; do
    cmp -s "$BUILD/$grid.png" "$ROOT/Assets/$grid.png" || fail "$grid.png beside the executable differs from Assets/"
done

MARKED="$WORK/marked"
mkdir -p "$MARKED"
convert -size 240x240 xc:'#ff000080' "PNG32:$MARKED/SPRITE_BG_GRID.png"
convert -size 512x128 xc:'#ff000080' "PNG32:$MARKED/PATTERN_BG_GRID.png"

# The executable alone in folder $1.
lone() {
    mkdir -p "$1"
    cp "$KORVANE" "$1/korvane"
}
# Fails unless folder $1 holds exactly the names $2 (space-separated, sorted).
holds_only() {
    [ "$(ls -A "$1" | tr '\n' ' ' | sed 's/ $//')" = "$2" ] || fail "$1 holds: $(ls -A "$1")"
}
no_stderr() { [ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "standard error output: $1"; }; true; }

start_xvfb

screen_of "$KORVANE" "$WORK/unrelated"
FROM_FILES=$SCREEN
holds_only "$WORK/unrelated" ""
no_stderr "build tree"

lone "$WORK/alone/bin"
screen_of "$WORK/alone/bin/korvane" "$WORK/unrelated"
[ "$SCREEN" = "$FROM_FILES" ] || fail "the drawn grids look different from the grid files"
no_stderr "drawn grids"

mkdir -p "$WORK/with-assets"
cp -r "$ROOT/Assets" "$WORK/with-assets/"
lone "$WORK/beside"
cp "$MARKED"/*.png "$WORK/beside/"
screen_of "$WORK/beside/korvane" "$WORK/with-assets"
MARKED_SCREEN=$SCREEN
[ "$MARKED_SCREEN" != "$FROM_FILES" ] || fail "the grid images beside the executable were not used"

lone "$WORK/prefix/bin"
mkdir -p "$WORK/prefix/share/korvane"
cp "$MARKED"/*.png "$WORK/prefix/share/korvane/"
screen_of "$WORK/prefix/bin/korvane" "$WORK/with-assets"
[ "$SCREEN" = "$MARKED_SCREEN" ] || fail "the grid images in share/korvane were not used before Assets/"

mkdir -p "$WORK/marked-assets/Assets"
cp "$MARKED"/*.png "$WORK/marked-assets/Assets/"
screen_of "$WORK/alone/bin/korvane" "$WORK/marked-assets"
[ "$SCREEN" = "$MARKED_SCREEN" ] || fail "the grid images in Assets/ of the working folder were not used"
holds_only "$WORK/with-assets" "Assets"
holds_only "$WORK/marked-assets" "Assets"
no_stderr "grid files found"

# A file of the wrong size is named once and the drawn grid is used.
lone "$WORK/wrong"
convert -size 16x16 xc:red "PNG32:$WORK/wrong/SPRITE_BG_GRID.png"
screen_of "$WORK/wrong/korvane" "$WORK/unrelated"
[ "$SCREEN" = "$FROM_FILES" ] || fail "a wrong-size grid file was not replaced by the drawn grid"
[ "$(grep -c SPRITE_BG_GRID "$WORK/stderr")" = 1 ] || { cat "$WORK/stderr"; fail "the wrong-size file was not named once"; }
holds_only "$WORK/unrelated" ""
echo PASS
