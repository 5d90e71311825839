#!/bin/bash
# A capture from an MSX1 in sprite mode 1: Korvane's ROM of a sprite mode 1
# project runs on the TMS9918 of C-BIOS MSX1; `korvane-cli capture` makes a
# project of the machine's kind (sprite mode 1, 16x16), whose exact render
# equals openMSX's raw screenshot pixel for pixel.
#
# Usage: test_capture_mode1.sh KORVANE_CLI PROJECT_ROOT MAKE_MODES_FIXTURE COMPARE_CAPTURE HELPER [GFX...]
# GFX are Sprite GFX numbers of the fixture (default: every one), one openMSX
# run each.
# Fails (never skips) when openMSX, C-BIOS or Xvfb is missing. On failure the
# files are kept in ./capture-mode1-failure.
set -u
export KORVANE_REQUIRE_TOOLS=1
export KORVANE_TEST_MACHINE=C-BIOS_MSX1
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
HELPER=$5
shift 5
GFX_LIST=("$@")
# The render is read back through a palette of 16 colours apart (the new
# project's MSX2-KETRA); the TMS9918's own colours are learnt from the screen.
RENDER_PALETTE=2

emulator_require "openmsx, cbios, xvfb" openmsx Xvfb timeout
emulator_begin capture-mode1-failure
OPENMSX_PID=
trap '[ -n "$OPENMSX_PID" ] && kill "$OPENMSX_PID" 2>/dev/null; emulator_cleanup' EXIT
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

MODES_FIXTURE_KIND=1,16,0 "$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
if [ ${#GFX_LIST[@]} = 0 ]; then
    for ((i = 1; ; i++)); do
        "$CLI" render "$WORK/fixture.vedrak" "$i" /dev/null 2>/dev/null
        [ $? = 2 ] && break
        GFX_LIST+=("$i")
    done
fi
[ ${#GFX_LIST[@]} -gt 0 ] || fail "the fixture has no Sprite GFX"
start_xvfb
for GFX in "${GFX_LIST[@]}"; do
    DIR="$WORK/gfx$GFX"
    mkdir -p "$DIR"
    "$CLI" rom "$WORK/fixture.vedrak" "$GFX" "$DIR/sprite.rom" --palette 1 || fail "korvane-cli rom failed"
    require_rom_size "$DIR/sprite.rom" "the ROM"
    DISPLAY=":$DISPLAY_NUMBER" KORVANE_READY="$DIR/ready" \
        openmsx -machine "$MACHINE" -cart "$DIR/sprite.rom" -script "$EMULATOR_DIR/live_link.tcl" \
        >"$DIR/openmsx.log" 2>&1 &
    OPENMSX_PID=$!
    for ((i = 0; i < 1200; i++)); do
        [ -e "$DIR/ready" ] && break
        kill -0 "$OPENMSX_PID" 2>/dev/null || { cat "$DIR/openmsx.log"; fail "openMSX ended before the ROM was ready"; }
        sleep 0.1
    done
    [ -e "$DIR/ready" ] || { cat "$DIR/openmsx.log"; fail "the ROM was not ready within 120 s"; }

    "$CLI" capture "$DIR/captured.vedrak" --openmsx "$OPENMSX_PID" >"$DIR/capture.txt" || {
        cat "$DIR/capture.txt"; fail "korvane-cli capture failed"; }
    cat "$DIR/capture.txt"
    grep -q "sprite mode 1" "$DIR/capture.txt" || fail "the capture did not find sprite mode 1"
    grep -q "8x8" "$DIR/capture.txt" && fail "the capture took the 16x16 sprites for 8x8"
    read -r DX DY < <(sed -n 's/.*at screen (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2/p' "$DIR/capture.txt")
    [ -n "$DX" ] || fail "the capture's note gave no position"
    BACKDROP=$("$HELPER" command "$OPENMSX_PID" "expr {[vdpreg 7] & 15}") || fail "could not read R#7"
    "$HELPER" command "$OPENMSX_PID" "screenshot -raw $DIR/screen.png" >/dev/null || fail "no screenshot"
    "$HELPER" command "$OPENMSX_PID" "exit" >/dev/null
    wait "$OPENMSX_PID"
    OPENMSX_PID=
    "$CLI" render "$DIR/captured.vedrak" 1 "$DIR/captured.png" --palette $RENDER_PALETTE --exact \
        || fail "korvane-cli render of the capture failed"
    "$COMPARE" "$DIR/captured.vedrak" 1 $RENDER_PALETTE "$DIR/screen.png" "$DIR/captured.png" "$DX" "$DY" "$BACKDROP" \
        "$DIR/diff.png" || fail "the captured Sprite GFX $GFX is not what openMSX shows"
done
echo "PASS"
