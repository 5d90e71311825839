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
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
GFX=${5:-1}

# Runs a build step in $WORK/build, showing its messages when it fails.
build() {
    (cd "$WORK/build" && "$@") >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log"; fail "$*"; }
}

emulator_require "sdcc, openmsx, cbios, xvfb" sdcc sdasz80 makebin openmsx Xvfb timeout
emulator_begin emulator-c-failure
mkdir -p "$WORK/build"

START=$(now)
"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
"$CLI" export "$WORK/fixture.vedrak" "$WORK/export" --format c || fail "korvane-cli export --format c failed"
render_previews "$CLI" "$WORK/fixture.vedrak" "$GFX" "$WORK/preview.png" "$WORK/plain.png" --palette 1
build sdasz80 -o crt0_rom.rel "$EMULATOR_DIR/crt0_rom.s"
build sdcc -mz80 -c -DGFX_NUMBER="$GFX" -I "$WORK/export" "$EMULATOR_DIR/sprite_test.c" -o sprite_test.rel
for kind in palettes sprite_patterns sprite_gfx; do
    build sdcc -mz80 -c "$WORK/export/$kind.c" -o "$kind.rel"
done
# The start-up code first: the ROM's header is at 4000h, the code after it,
# the few bytes of RAM SDCC may use above the ready mark at C000h.
build sdcc -mz80 --no-std-crt0 --code-loc 0x4010 --data-loc 0xC010 -o sprite_test.ihx \
    crt0_rom.rel sprite_test.rel palettes.rel sprite_patterns.rel sprite_gfx.rel
build makebin -s 0x8000 -o 0x4000 sprite_test.ihx "$WORK/sprite_test.rom"
require_rom_size "$WORK/sprite_test.rom" "the ROM"
grep -q '^:..[89A-F]' "$WORK/build/sprite_test.ihx" && fail "the program does not fit the 16 KB ROM at 4000h"
echo "export, preview and ROM (SDCC): $(elapsed "$START")"

start_xvfb
run_openmsx "$WORK/sprite_test.rom" "$WORK/screen.png" "$WORK/openmsx.log"

"$COMPARE" "$WORK/fixture.vedrak" 1 "$WORK/screen.png" "$WORK/preview.png" "$WORK/plain.png" "$WORK/diff.png" \
    || fail "the emulator's screen differs from Korvane's preview of Sprite GFX $GFX"
echo "PASS"
