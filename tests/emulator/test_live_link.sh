#!/bin/bash
# The live link with a running openMSX, end to end, through its control
# socket: a ROM of the project's own (Korvane's ROM with its loader moved to
# sprite tables at other addresses than SCREEN 5's: patterns at F000h through
# R#6, attributes at EA00h and colours at E800h through R#5 and R#11) shows
# Sprite GFX 1 of the fixture and loops. Then:
#   1. `korvane-cli capture` makes a project of what the machine shows; its
#      exact render equals openMSX's raw screenshot pixel for pixel;
#   2. a changed pattern and palette colour are pushed (`korvane-cli push`);
#      the next screenshot equals the changed project's exact render, and no
#      VRAM byte outside the three sprite tables changed;
#   3. an openMSX started with -control stdio is captured through its pipe,
#      and its end is told once.
#
# Usage: test_live_link.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_CAPTURE HELPER [GFX...]
# GFX are Sprite GFX numbers of the fixture (default 1, 6 and 7: overlaps,
# the chip's OR rules, planes cut at the screen's edges), one openMSX run each.
# Fails (never skips) when openMSX, C-BIOS, Xvfb or pasmo is missing. On
# failure the files are kept in ./live-link-failure.
set -u
export KORVANE_REQUIRE_TOOLS=1
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
HELPER=$5
shift 5
GFX_LIST=("$@")
[ ${#GFX_LIST[@]} -gt 0 ] || GFX_LIST=(1 6 7)
PALETTE=1

emulator_require "openmsx, cbios, xvfb, pasmo" openmsx Xvfb timeout pasmo
emulator_begin live-link-failure
OPENMSX_PID=
trap '[ -n "$OPENMSX_PID" ] && kill "$OPENMSX_PID" 2>/dev/null; emulator_cleanup' EXIT
# openMSX makes its socket folder under TMPDIR: one of the test's own.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
sed -e 's/^SPR_COLOURS: *equ .*/SPR_COLOURS:    equ 0E800h/' \
    -e 's/^SPR_ATTRIBUTES: *equ .*/SPR_ATTRIBUTES: equ 0EA00h/' \
    -e 's/^SPR_PATTERNS: *equ .*/SPR_PATTERNS:   equ 0F000h/' \
    -e 's/db 0EFh, 80h | 5 .*/db 0D7h, 80h | 5/' \
    -e 's/db 00h, 80h | 11$/db 01h, 80h | 11/' \
    -e 's/db 0Fh, 80h | 6 .*/db 1Eh, 80h | 6/' \
    "$ROOT/src/msx/rom_loader.asm" >"$WORK/loader.asm"
for changed in "equ 0E800h" "equ 0EA00h" "equ 0F000h" "0D7h, 80h | 5" "01h, 80h | 11" "1Eh, 80h | 6"; do
    grep -q "$changed" "$WORK/loader.asm" || fail "the loader's table addresses were not moved ($changed)"
done
pasmo -I "$ROOT/src/msx" "$WORK/loader.asm" "$WORK/loader.bin" >"$WORK/pasmo.log" 2>&1 || { cat "$WORK/pasmo.log"; fail "pasmo failed"; }
[ "$(stat -c %s "$WORK/loader.bin")" -le 2047 ] || fail "the moved loader does not fit before the data block"
start_xvfb
# run_case GFX: one openMSX run of the moved ROM of Sprite GFX GFX.
run_case() {
    local GFX=$1 DIR="$WORK/gfx$1" start DX DY CAPTURED_PALETTE BACKDROP i
    mkdir -p "$DIR"
    echo "Sprite GFX $GFX:"
    "$CLI" rom "$WORK/fixture.vedrak" $GFX "$DIR/base.rom" --palette $PALETTE || fail "korvane-cli rom failed"
    require_rom_size "$DIR/base.rom" "the ROM"
    cp "$DIR/base.rom" "$DIR/live.rom"
    dd if="$WORK/loader.bin" of="$DIR/live.rom" conv=notrunc status=none || fail "could not place the loader"

    start=$(now)
    start_live_openmsx "$DIR/live.rom" "$DIR"
    echo "openMSX $OPENMSX_PID ready: $(elapsed "$start")"

    # 1. Capture.
    "$CLI" capture "$DIR/captured.vedrak" --openmsx "$OPENMSX_PID" >"$DIR/capture.txt" || {
        cat "$DIR/capture.txt"; fail "korvane-cli capture failed"; }
    cat "$DIR/capture.txt"
    grep -q "SCREEN 5" "$DIR/capture.txt" || fail "the capture did not find SCREEN 5"
    read -r DX DY < <(sed -n 's/.*at screen (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2/p' "$DIR/capture.txt")
    CAPTURED_PALETTE=$(sed -n 's/^palette \([0-9]*\)$/\1/p' "$DIR/capture.txt")
    [ -n "$DX" ] && [ -n "$CAPTURED_PALETTE" ] || fail "the capture's note gave no position or palette"
    BACKDROP=$("$HELPER" command "$OPENMSX_PID" "expr {[vdpreg 7] & 15}") || fail "could not read R#7"

    "$HELPER" command "$OPENMSX_PID" "screenshot -raw $DIR/before.png" >/dev/null || fail "no screenshot"
    "$CLI" render "$DIR/captured.vedrak" 1 "$DIR/captured.png" --palette "$CAPTURED_PALETTE" --exact \
        || fail "korvane-cli render of the capture failed"
    "$COMPARE" "$DIR/captured.vedrak" 1 "$CAPTURED_PALETTE" "$DIR/before.png" "$DIR/captured.png" "$DX" "$DY" \
        "$BACKDROP" "$DIR/diff-before.png" || fail "the captured Sprite GFX is not what openMSX shows"

    # 2. Push a changed pattern and palette colour.
    "$HELPER" dump "$OPENMSX_PID" "$DIR/vram-before.bin" || fail "could not read VRAM"
    "$HELPER" edit "$DIR/captured.vedrak" "$DIR/edited.vedrak" 1 "$CAPTURED_PALETTE" || fail "could not edit"
    start=$(now)
    "$CLI" push "$DIR/edited.vedrak" 1 --palette "$CAPTURED_PALETTE" --openmsx "$OPENMSX_PID" || fail "korvane-cli push failed"
    echo "push: $(elapsed "$start")"
    "$HELPER" wait "$OPENMSX_PID" 0.1 || fail "openMSX did not run on"
    "$HELPER" dump "$OPENMSX_PID" "$DIR/vram-after.bin" || fail "could not read VRAM"
    "$HELPER" vramdiff "$DIR/vram-before.bin" "$DIR/vram-after.bin" F000-F7FF E800-E9FF \
        || fail "the push changed VRAM outside the sprite pattern and colour tables"
    cmp -s "$DIR/vram-before.bin" "$DIR/vram-after.bin" && fail "the push changed nothing"
    "$HELPER" command "$OPENMSX_PID" "screenshot -raw $DIR/after.png" >/dev/null || fail "no screenshot"
    "$CLI" render "$DIR/edited.vedrak" 1 "$DIR/edited.png" --palette "$CAPTURED_PALETTE" --exact \
        || fail "korvane-cli render of the edited project failed"
    "$COMPARE" "$DIR/edited.vedrak" 1 "$CAPTURED_PALETTE" "$DIR/after.png" "$DIR/edited.png" "$DX" "$DY" \
        "$BACKDROP" "$DIR/diff-after.png" || fail "openMSX does not show the pushed change"
    "$COMPARE" "$DIR/captured.vedrak" 1 "$CAPTURED_PALETTE" "$DIR/after.png" "$DIR/captured.png" "$DX" "$DY" \
        "$BACKDROP" >/dev/null && fail "the screen after the push still equals the capture"
    "$HELPER" command "$OPENMSX_PID" "exit" >/dev/null
    wait "$OPENMSX_PID"
    OPENMSX_PID=
}

for GFX in "${GFX_LIST[@]}"; do
    run_case "$GFX"
done
# 3. The emulator Korvane starts itself, connected through -control stdio.
echo "-control stdio:"
DISPLAY=":$DISPLAY_NUMBER" "$HELPER" stdio "$WORK/gfx${GFX_LIST[0]}/live.rom" || fail "the -control stdio connection failed"
echo "PASS"
