#!/bin/bash
# Plays an exported animation on the V9938: exports the animation fixture,
# assembles anim_test.asm so that it stops after a number of display frames,
# runs it in openMSX (C-BIOS MSX2, under a private Xvfb) and compares the
# screen with `korvane-cli render` of the Sprite GFX the animation shows at
# that tick. The fixture's animation "Walk" shows Sprite GFX 1 for 3 ticks,
# 2 for 5 and 3 for 2, and loops.
#
# Usage: test_anim.sh KORVANE_CLI PROJECT_ROOT MAKE_ANIM_FIXTURE COMPARE_SCREEN
# Exit status: 0 every screen shows its frame, 1 one does not or a step
# failed, 77 a program the test needs is not installed (reported as skipped).
set -u
CLI=$1
ROOT=$2
MAKE_FIXTURE=$3
COMPARE=$4
MACHINE=C-BIOS_MSX2

# Tick at which the ROM stops, and the Sprite GFX due then.
CHECKS=("2 1" "3 2" "9 3" "10 1")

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
        rm -rf ./anim-failure
        mv "$WORK" ./anim-failure && echo "files kept in $PWD/anim-failure"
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

mkdir -p "$WORK/openmsx-home"
export OPENMSX_HOME="$WORK/openmsx-home" SDL_AUDIODRIVER=dummy
if ! openmsx -testconfig -machine "$MACHINE" >/dev/null 2>&1; then
    echo "SKIP: openMSX has no usable $MACHINE machine (Debian package cbios)"
    exit 77
fi

"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the animation fixture"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" || fail "korvane-cli export failed"

mkfifo "$WORK/display.fifo"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$WORK/display.fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r -t 20 DISPLAY_NUMBER < "$WORK/display.fifo" || fail "Xvfb did not start"

for check in "${CHECKS[@]}"; do
    read -r TICK GFX <<<"$check"
    ROM="$WORK/anim_$TICK.rom"
    pasmo --equ ANIM_NUMBER=1 --equ STOP_TICK="$TICK" -I "$WORK/export" "$ROOT/tests/emulator/anim_test.asm" "$ROM" \
        >"$WORK/pasmo.log" 2>&1 || { cat "$WORK/pasmo.log"; fail "pasmo could not assemble the exported animation"; }
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/preview_$GFX.png" || fail "korvane-cli render failed"
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$WORK/plain_$GFX.png" --no-or || fail "korvane-cli render failed"
    rm -f "$WORK/screen.png"
    DISPLAY=":$DISPLAY_NUMBER" KORVANE_SCREENSHOT="$WORK/screen.png" \
        timeout 120 openmsx -machine "$MACHINE" -cart "$ROM" \
        -script "$ROOT/tests/emulator/screenshot.tcl" >"$WORK/openmsx.log" 2>&1
    STATUS=$?
    if [ "$STATUS" != 0 ] || [ ! -s "$WORK/screen.png" ]; then
        cat "$WORK/openmsx.log"
        fail "openMSX ended with status $STATUS without a screenshot (tick $TICK)"
    fi
    cp "$WORK/screen.png" "$WORK/screen_$TICK.png"
    echo "tick $TICK: expecting Sprite GFX $GFX"
    "$COMPARE" "$WORK/fixture.vedrak" 1 "$WORK/screen.png" "$WORK/preview_$GFX.png" "$WORK/plain_$GFX.png" \
        "$WORK/diff_$TICK.png" || fail "at tick $TICK the emulator does not show Sprite GFX $GFX"
done
echo "PASS"
