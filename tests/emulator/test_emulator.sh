#!/bin/bash
# Runs Korvane's assembler export on the V9938: builds a fixture project,
# exports it, assembles a ROM that shows one of its Sprite GFX, runs the ROM
# in openMSX (C-BIOS MSX2, under a private Xvfb), takes a raw screenshot and
# compares it with `korvane-cli render` of the same Sprite GFX.
#
# Usage: test_emulator.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_SCREEN [GFX]
# GFX is the Sprite GFX number (default 1, the checked one; the fixture's
# others show where the hardware and the preview part ways).
# Exit status: 0 the screen matches the preview, 1 it does not or a step
# failed, 77 a program the test needs is not installed (reported as skipped).
# On failure the files are kept in ./emulator-failure (ctest: the build's
# tests/emulator folder).
set -u
CLI=$1
ROOT=$2
MAKE_FIXTURE=$3
COMPARE=$4
GFX=${5:-1}
MACHINE=C-BIOS_MSX2

for program in pasmo openmsx Xvfb timeout; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (Debian packages pasmo, openmsx, cbios, xvfb)"
        exit 77
    fi
done

WORK=$(mktemp -d)
XVFB_PID=
KEEP=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ -n "$KEEP" ]; then
        rm -rf ./emulator-failure
        mv "$WORK" ./emulator-failure && echo "files kept in $PWD/emulator-failure"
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

# OPENMSX_HOME keeps openMSX's settings and SRAM files out of the user's home.
mkdir -p "$WORK/openmsx-home"
export OPENMSX_HOME="$WORK/openmsx-home" SDL_AUDIODRIVER=dummy
if ! openmsx -testconfig -machine "$MACHINE" >/dev/null 2>&1; then
    echo "SKIP: openMSX has no usable $MACHINE machine (Debian package cbios)"
    exit 77
fi

START=$(now)
"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
mkdir -p "$WORK/export"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" || fail "korvane-cli export failed"
"$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/preview.png" --palette 1 || fail "korvane-cli render failed"
"$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/plain.png" --palette 1 --no-or \
    || fail "korvane-cli render --no-or failed"
pasmo --equ GFX_NUMBER="$GFX" -I "$WORK/export" "$ROOT/tests/emulator/sprite_test.asm" "$WORK/sprite_test.rom" \
    >"$WORK/pasmo.log" 2>&1 || { cat "$WORK/pasmo.log"; fail "pasmo could not assemble the exported files"; }
[ "$(stat -c %s "$WORK/sprite_test.rom")" = 16384 ] || fail "the ROM is not 16 KB (the export no longer fits?)"
echo "export, preview and ROM: $(elapsed "$START")"

# A private X server: openMSX draws through SDL and OpenGL.
mkfifo "$WORK/display.fifo"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$WORK/display.fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r -t 20 DISPLAY_NUMBER < "$WORK/display.fifo" || fail "Xvfb did not start"

START=$(now)
DISPLAY=":$DISPLAY_NUMBER" KORVANE_SCREENSHOT="$WORK/screen.png" \
    timeout 120 openmsx -machine "$MACHINE" -cart "$WORK/sprite_test.rom" \
    -script "$ROOT/tests/emulator/screenshot.tcl" >"$WORK/openmsx.log" 2>&1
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
