#!/bin/bash
# A capture into a project of the machine's sprite kind: Korvane's ROM of a
# project of kind CAPTURE_KIND ("MODE,SIZE,MAGNIFIED", default "1,16,0") runs
# in openMSX (sprite mode 1 on the TMS9918 of C-BIOS MSX1, sprite mode 2 on
# the V9938 of C-BIOS MSX2); `korvane-cli capture` makes a project of that
# kind, whose exact render equals openMSX's raw screenshot pixel for pixel.
#
# Usage: test_capture_kind.sh KORVANE_CLI PROJECT_ROOT MAKE_MODES_FIXTURE COMPARE_CAPTURE HELPER [GFX...]
# GFX are Sprite GFX numbers of the fixture (default: every one), one openMSX
# run each.
# Fails (never skips) when openMSX, C-BIOS or Xvfb is missing. On failure the
# files are kept in ./capture-kind-failure.
set -u
export KORVANE_REQUIRE_TOOLS=1
CAPTURE_KIND=${CAPTURE_KIND:-1,16,0}
IFS=, read -r KIND_MODE KIND_SIZE KIND_MAGNIFIED <<<"$CAPTURE_KIND"
if [ "$KIND_MODE" = 1 ]; then
    export KORVANE_TEST_MACHINE=C-BIOS_MSX1
else
    export KORVANE_TEST_MACHINE=C-BIOS_MSX2
fi
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
HELPER=$5
shift 5
GFX_LIST=("$@")
# Fewer sprite pixels than this on the screen would make the comparison of a
# Sprite GFX prove little.
MIN_SPRITE_PIXELS=100

# check_capture_note FILE: the capture found the kind the ROM set and left
# no plane out.
check_capture_note() {
    local note=$1
    if [ "$KIND_MODE" = 1 ]; then
        grep -q "sprite mode 1" "$note" || fail "the capture did not find sprite mode 1"
    else
        grep -q "sprite mode 1" "$note" && fail "the capture took sprite mode 2 for sprite mode 1"
        grep -q "^palette [0-9]*$" "$note" || fail "the capture read no palette"
    fi
    if [ "$KIND_SIZE" = 8 ]; then
        grep -q "8x8 sprites" "$note" || fail "the capture took the 8x8 sprites for 16x16"
    else
        grep -q "8x8" "$note" && fail "the capture took the 16x16 sprites for 8x8"
    fi
    if [ "$KIND_MAGNIFIED" = 1 ]; then
        grep -q "magnified" "$note" || fail "the capture did not find magnified sprites"
    else
        grep -q "magnified" "$note" && fail "the capture found magnified sprites that are not"
    fi
    grep -q "left out" "$note" && fail "the capture left planes out"
}

# render_palette FILE: the palette the captured project is read back through.
# Sprite mode 2: the machine's own, captured. Sprite mode 1: 16 colours apart
# (the new project's MSX2-KETRA); the TMS9918's colours are learnt from the
# screen.
render_palette() {
    if [ "$KIND_MODE" = 1 ]; then
        echo 2
    else
        sed -n 's/^palette \([0-9]*\)$/\1/p' "$1"
    fi
}

emulator_require "openmsx, cbios, xvfb" openmsx Xvfb timeout
emulator_begin capture-kind-failure
OPENMSX_PID=
trap '[ -n "$OPENMSX_PID" ] && kill "$OPENMSX_PID" 2>/dev/null; emulator_cleanup' EXIT
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

MODES_FIXTURE_KIND=$CAPTURE_KIND "$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
fixture_gfx_list "$WORK/fixture.vedrak"
start_xvfb
for GFX in "${GFX_LIST[@]}"; do
    DIR="$WORK/gfx$GFX"
    mkdir -p "$DIR"
    "$CLI" rom "$WORK/fixture.vedrak" "$GFX" "$DIR/sprite.rom" --palette 1 || fail "korvane-cli rom failed"
    require_rom_size "$DIR/sprite.rom" "the ROM"
    start_live_openmsx "$DIR/sprite.rom" "$DIR"

    "$CLI" capture "$DIR/captured.vedrak" --openmsx "$OPENMSX_PID" >"$DIR/capture.txt" || {
        cat "$DIR/capture.txt"; fail "korvane-cli capture failed"; }
    cat "$DIR/capture.txt"
    check_capture_note "$DIR/capture.txt"
    read -r DX DY < <(sed -n 's/.*at screen (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2/p' "$DIR/capture.txt")
    [ -n "$DX" ] || fail "the capture's note gave no position"
    BACKDROP=$("$HELPER" command "$OPENMSX_PID" "expr {[vdpreg 7] & 15}") || fail "could not read R#7"
    "$HELPER" command "$OPENMSX_PID" "screenshot -raw $DIR/screen.png" >/dev/null || fail "no screenshot"
    "$HELPER" command "$OPENMSX_PID" "exit" >/dev/null
    wait "$OPENMSX_PID"
    OPENMSX_PID=
    RENDER_PALETTE=$(render_palette "$DIR/capture.txt")
    "$CLI" render "$DIR/captured.vedrak" 1 "$DIR/captured.png" --palette "$RENDER_PALETTE" --exact \
        || fail "korvane-cli render of the capture failed"
    "$COMPARE" "$DIR/captured.vedrak" 1 "$RENDER_PALETTE" "$DIR/screen.png" "$DIR/captured.png" "$DX" "$DY" "$BACKDROP" \
        "$DIR/diff.png" >"$DIR/compare.txt"
    COMPARED=$?
    cat "$DIR/compare.txt"
    [ $COMPARED = 0 ] || fail "the captured Sprite GFX $GFX is not what openMSX shows"
    SPRITE_PIXELS=$(sed -n 's/.*, \([0-9]*\) of them sprite pixels.*/\1/p' "$DIR/compare.txt")
    [ -n "$SPRITE_PIXELS" ] || fail "the comparison gave no count of sprite pixels"
    [ "$SPRITE_PIXELS" -ge $MIN_SPRITE_PIXELS ] \
        || fail "Sprite GFX $GFX shows only $SPRITE_PIXELS sprite pixels (at least $MIN_SPRITE_PIXELS wanted)"
done
echo "PASS"
