#!/bin/bash
# `cmake --install` into a prefix puts every file in its place; the installed
# program, started from an unrelated folder, finds its grid images in the
# prefix's share/korvane/ and writes nothing where it was started.
source "$(dirname "$0")/common.sh" "$@"
BUILD=$(dirname "$KORVANE")
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }

expected="bin/korvane
bin/korvane-cli
share/applications/korvane.desktop
share/doc/korvane/changelog.gz
share/doc/korvane/copyright
share/icons/hicolor/128x128/apps/korvane.png
share/icons/hicolor/16x16/apps/korvane.png
share/icons/hicolor/22x22/apps/korvane.png
share/icons/hicolor/24x24/apps/korvane.png
share/icons/hicolor/256x256/apps/korvane.png
share/icons/hicolor/32x32/apps/korvane.png
share/icons/hicolor/48x48/apps/korvane.png
share/icons/hicolor/64x64/apps/korvane.png
share/korvane/PATTERN_BG_GRID.png
share/korvane/SPRITE_BG_GRID.png
share/man/man1/korvane-cli.1.gz
share/man/man1/korvane.1.gz
share/mime/packages/korvane.xml"
installed=$(cd "$PREFIX" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "installed files:
$installed"
for icon in "$PREFIX"/share/icons/hicolor/*/apps/korvane.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(identify -format '%wx%h' "$icon")" = "$size" ] || fail "$icon is not $size"
done
for page in korvane korvane-cli; do
    warnings=$(MANWIDTH=80 man --warnings -l "$PREFIX/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    MANWIDTH=80 man -l "$PREFIX/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "$("$KORVANE" --version | cut -d' ' -f2)" \
        || fail "the manual page $page does not name the version"
done

[ "$("$PREFIX/bin/korvane" --version)" = "$("$KORVANE" --version)" ] || fail "installed korvane --version"
[ "$("$PREFIX/bin/korvane-cli" --version)" = "korvane-cli $("$KORVANE" --version | cut -d' ' -f2)" ] \
    || fail "installed korvane-cli --version"

start_xvfb
lone_dir="$WORK/alone"
mkdir -p "$lone_dir"
cp "$KORVANE" "$lone_dir/korvane"
screen_of "$lone_dir/korvane" "$WORK/unrelated"
DRAWN=$SCREEN

screen_of "$PREFIX/bin/korvane" "$WORK/unrelated"
[ "$SCREEN" = "$DRAWN" ] || fail "the installed grids look different"
[ -s "$WORK/stderr" ] && { cat "$WORK/stderr"; fail "standard error output"; }

# Marked grids in the prefix show that the installed files are the ones used.
convert -size 240x240 xc:'#00ff0080' "PNG32:$PREFIX/share/korvane/SPRITE_BG_GRID.png"
screen_of "$PREFIX/bin/korvane" "$WORK/unrelated"
[ "$SCREEN" != "$DRAWN" ] || fail "the installed program did not use share/korvane/SPRITE_BG_GRID.png"
[ -z "$(ls -A "$WORK/unrelated")" ] || fail "files written into the working folder: $(ls -A "$WORK/unrelated")"
echo PASS
