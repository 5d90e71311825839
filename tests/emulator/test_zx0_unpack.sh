#!/bin/bash
# The project's Z80 ZX0 decompressor (src/msx/zx0_unpack.asm) on an emulated
# MSX2: a test ROM unpacks the blocks of zx0_fixture into RAM and copies them
# to VRAM; the VRAM openMSX dumps must hold every block exactly.
#
# Usage: test_zx0_unpack.sh KORVANE_CLI PROJECT_ROOT ZX0_FIXTURE -
# Exit status: 0 every block matches, 1 one does not or a step failed, 77 a
# program the test needs is not installed (reported as skipped). On failure
# the files are kept in ./zx0-unpack-failure.
set -u
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"

emulator_require "openmsx, cbios, xvfb, pasmo" openmsx Xvfb pasmo timeout
emulator_begin zx0-unpack-failure

"$MAKE_FIXTURE" write "$WORK" || fail "could not write the ZX0 blocks"
cp "$EMULATOR_DIR/zx0_unpack_test.asm" "$ROOT/src/msx/zx0_unpack.asm" "$WORK/" || fail "could not copy the sources"
(cd "$WORK" && pasmo zx0_unpack_test.asm unpack.bin) || fail "pasmo could not assemble the test ROM"
[ "$(stat -c %s "$WORK/unpack.bin")" -le 16384 ] || fail "the test ROM is larger than 16 KB"
# A 16 KB cartridge: the ROM padded with FFh.
{ cat "$WORK/unpack.bin"; head -c $((16384 - $(stat -c %s "$WORK/unpack.bin"))) /dev/zero | tr '\0' '\377'; } \
    >"$WORK/unpack.rom"
require_rom_size "$WORK/unpack.rom" "the test ROM"

start_xvfb
start=$(now)
DISPLAY=":$DISPLAY_NUMBER" KORVANE_VRAM_DUMP="$WORK/vram.bin" \
    timeout 120 openmsx -machine "$MACHINE" -cart "$WORK/unpack.rom" -script "$EMULATOR_DIR/vram_dump.tcl" \
    >"$WORK/openmsx.log" 2>&1
status=$?
if [ "$status" != 0 ] || [ ! -s "$WORK/vram.bin" ]; then
    cat "$WORK/openmsx.log"
    fail "openMSX ended with status $status without a VRAM dump"
fi
echo "openMSX ($MACHINE) to the VRAM dump: $(elapsed "$start")"
"$MAKE_FIXTURE" check "$WORK" "$WORK/vram.bin" || fail "the VRAM differs from the blocks"
echo "PASS"
