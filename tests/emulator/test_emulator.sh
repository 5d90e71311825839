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
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
GFX=${5:-1}

emulator_require "pasmo, openmsx, cbios, xvfb" pasmo openmsx Xvfb timeout
emulator_begin emulator-failure

START=$(now)
"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
mkdir -p "$WORK/export"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" || fail "korvane-cli export failed"
render_previews "$CLI" "$WORK/fixture.vedrak" "$GFX" "$WORK/preview.png" "$WORK/plain.png" --palette 1
pasmo --equ GFX_NUMBER="$GFX" -I "$EMULATOR_DIR" -I "$WORK/export" "$EMULATOR_DIR/sprite_test.asm" \
    "$WORK/sprite_test.rom" >"$WORK/pasmo.log" 2>&1 \
    || { cat "$WORK/pasmo.log"; fail "pasmo could not assemble the exported files"; }
require_rom_size "$WORK/sprite_test.rom" "the ROM (the export no longer fits?)"
echo "export, preview and ROM: $(elapsed "$START")"

start_xvfb
run_openmsx "$WORK/sprite_test.rom" "$WORK/screen.png" "$WORK/openmsx.log"

"$COMPARE" "$WORK/fixture.vedrak" 1 "$WORK/screen.png" "$WORK/preview.png" "$WORK/plain.png" "$WORK/diff.png" \
    || fail "the emulator's screen differs from Korvane's preview of Sprite GFX $GFX"
echo "PASS"
