#!/bin/bash
# Runs Korvane's C export on the V9938: builds the fixture project, exports
# it with --format c, compiles sprite_test.c (the C twin of sprite_test.asm)
# with SDCC into a cartridge ROM that shows one of its Sprite GFX, runs the
# ROM in openMSX (C-BIOS MSX2, under a private Xvfb), takes a raw screenshot
# and compares it with `korvane-cli render` of the same Sprite GFX, as
# test_emulator.sh does for the assembler export.
#
# Usage: test_emulator_c.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_SCREEN [GFX]
# Exit status: 0 the screen matches the preview, 1 it does not or a step
# failed, 77 a program the test needs is not installed (reported as skipped).
# On failure the files are kept in ./emulator-c-failure.
set -u
CLI=$1
ROOT=$2
MAKE_FIXTURE=$3
COMPARE=$4
GFX=${5:-1}
MACHINE=C-BIOS_MSX2
HERE=$ROOT/tests/emulator

for program in sdcc sdasz80 makebin openmsx Xvfb timeout; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (Debian packages sdcc, openmsx, cbios, xvfb)"
        exit 77
    fi
done

WORK=$(mktemp -d)
XVFB_PID=
KEEP=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ -n "$KEEP" ]; then
        rm -rf ./emulator-c-failure
        mv "$WORK" ./emulator-c-failure && echo "files kept in $PWD/emulator-c-failure"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    KEEP=1
    exit 1
}
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f s", b - a }'; }
# Runs a build step in $WORK/build, showing its messages when it fails.
build() {
    (cd "$WORK/build" && "$@") >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log"; fail "$*"; }
}

mkdir -p "$WORK/openmsx-home" "$WORK/build"
export OPENMSX_HOME="$WORK/openmsx-home" SDL_AUDIODRIVER=dummy
if ! openmsx -testconfig -machine "$MACHINE" >/dev/null 2>&1; then
    echo "SKIP: openMSX has no usable $MACHINE machine (Debian package cbios)"
    exit 77
fi

START=$(now)
"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" --format c || fail "korvane-cli export --format c failed"
"$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/preview.png" --palette 1 || fail "korvane-cli render failed"
"$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/plain.png" --palette 1 --no-or \
    || fail "korvane-cli render --no-or failed"
build sdasz80 -o crt0_rom.rel "$HERE/crt0_rom.s"
build sdcc -mz80 -c -DGFX_NUMBER="$GFX" -I "$WORK/export" "$HERE/sprite_test.c" -o sprite_test.rel
for kind in palettes sprite_patterns sprite_gfx; do
    build sdcc -mz80 -c "$WORK/export/$kind.c" -o "$kind.rel"
done
# The start-up code first: the ROM's header is at 4000h, the code after it,
# the few bytes of RAM SDCC may use above the ready mark at C000h.
build sdcc -mz80 --no-std-crt0 --code-loc 0x4010 --data-loc 0xC010 -o sprite_test.ihx \
    crt0_rom.rel sprite_test.rel palettes.rel sprite_patterns.rel sprite_gfx.rel
build makebin -s 0x8000 -o 0x4000 sprite_test.ihx "$WORK/sprite_test.rom"
[ "$(stat -c %s "$WORK/sprite_test.rom")" = 16384 ] || fail "the ROM is not 16 KB"
grep -q '^:..[89A-F]' "$WORK/build/sprite_test.ihx" && fail "the program does not fit the 16 KB ROM at 4000h"
echo "export, preview and ROM (SDCC): $(elapsed "$START")"

mkfifo "$WORK/display.fifo"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$WORK/display.fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r -t 20 DISPLAY_NUMBER < "$WORK/display.fifo" || fail "Xvfb did not start"

START=$(now)
DISPLAY=":$DISPLAY_NUMBER" KORVANE_SCREENSHOT="$WORK/screen.png" \
    timeout 120 openmsx -machine "$MACHINE" -cart "$WORK/sprite_test.rom" \
    -script "$HERE/screenshot.tcl" >"$WORK/openmsx.log" 2>&1
STATUS=$?
if [ "$STATUS" != 0 ] || [ ! -s "$WORK/screen.png" ]; then
    cat "$WORK/openmsx.log"
    [ "$STATUS" = 124 ] && fail "openMSX did not finish within 120 s"
    fail "openMSX ended with status $STATUS without a screenshot"
fi
echo "openMSX ($MACHINE) to the screenshot: $(elapsed "$START")"

"$COMPARE" "$WORK/fixture.vedrak" 1 "$WORK/screen.png" "$WORK/preview.png" "$WORK/plain.png" "$WORK/diff.png" \
    || fail "the emulator's screen differs from Korvane's preview of Sprite GFX $GFX"
echo "PASS"
