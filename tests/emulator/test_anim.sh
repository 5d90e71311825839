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
# On failure the files are kept in ./anim-failure.
set -u
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"

# Tick at which the ROM stops, and the Sprite GFX due then.
CHECKS=("2 1" "3 2" "9 3" "10 1")

emulator_require "pasmo, openmsx, cbios, xvfb" pasmo openmsx Xvfb timeout
emulator_begin anim-failure

"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the animation fixture"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" || fail "korvane-cli export failed"

start_xvfb
for check in "${CHECKS[@]}"; do
    read -r TICK GFX <<<"$check"
    ROM="$WORK/anim_$TICK.rom"
    pasmo --equ ANIM_NUMBER=1 --equ STOP_TICK="$TICK" -I "$EMULATOR_DIR" -I "$WORK/export" \
        "$EMULATOR_DIR/anim_test.asm" "$ROM" >"$WORK/pasmo.log" 2>&1 \
        || { cat "$WORK/pasmo.log"; fail "pasmo could not assemble the exported animation"; }
    render_previews "$CLI" "$WORK/fixture.vedrak" "$GFX" "$WORK/preview_$GFX.png" "$WORK/plain_$GFX.png"
    run_openmsx "$ROM" "$WORK/screen_$TICK.png" "$WORK/openmsx.log" "tick $TICK"
    echo "tick $TICK: expecting Sprite GFX $GFX"
    "$COMPARE" "$WORK/fixture.vedrak" 1 "$WORK/screen_$TICK.png" "$WORK/preview_$GFX.png" "$WORK/plain_$GFX.png" \
        "$WORK/diff_$TICK.png" || fail "at tick $TICK the emulator does not show Sprite GFX $GFX"
done
echo "PASS"
