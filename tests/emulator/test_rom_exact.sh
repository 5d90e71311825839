#!/bin/bash
# Runs the ROM of `korvane-cli rom` in openMSX (C-BIOS MSX2, under a private
# Xvfb) for each Sprite GFX of the fixture project, takes a raw screenshot and
# compares it pixel for pixel, as colour codes, with
# `korvane-cli render --exact` of the same Sprite GFX.
#
# Usage: test_rom_exact.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_EXACT [GFX...]
# GFX are Sprite GFX numbers (default: every Sprite GFX of the fixture).
# KORVANE_ROM_OPTIONS, when set, are added to `korvane-cli rom` (--compress zx0).
# Exit status: 0 every screen matches, 1 one does not or a step failed, 77 a
# program the test needs is not installed (reported as skipped). On failure
# the files are kept in ./rom-exact-failure (ctest: the build's
# tests/emulator folder).
set -u
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
shift 4
PALETTE=1

emulator_require "openmsx, cbios, xvfb" openmsx Xvfb timeout
emulator_begin rom-exact-failure

"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
GFX_LIST=("$@")
fixture_gfx_list "$WORK/fixture.vedrak"

start_xvfb
FAILED=
for GFX in "${GFX_LIST[@]}"; do
    DIR="$WORK/gfx$GFX"
    mkdir -p "$DIR"
    # shellcheck disable=SC2086 # the options are words
    "$CLI" rom "$WORK/fixture.vedrak" "$GFX" "$DIR/sprite.rom" --palette $PALETTE ${KORVANE_ROM_OPTIONS:-} \
        || fail "korvane-cli rom $GFX failed"
    require_rom_size "$DIR/sprite.rom" "the ROM of Sprite GFX $GFX"
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$DIR/exact.png" --palette $PALETTE --exact \
        || fail "korvane-cli render --exact $GFX failed"
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$DIR/preview.png" --palette $PALETTE \
        || fail "korvane-cli render $GFX failed"
    run_openmsx "$DIR/sprite.rom" "$DIR/screen.png" "$DIR/openmsx.log" "Sprite GFX $GFX"
    "$COMPARE" "$WORK/fixture.vedrak" "$GFX" $PALETTE "$DIR/screen.png" "$DIR/exact.png" "$DIR/preview.png" \
        "$DIR/diff.png" || FAILED="$FAILED $GFX"
done
[ -z "$FAILED" ] || fail "the emulator's screen differs from the exact render of Sprite GFX$FAILED"
echo "PASS"
