#!/bin/bash
# Runs the ROM of `korvane-cli rom` in openMSX (C-BIOS MSX2, under a private
# Xvfb) for each Sprite GFX of the fixture project, takes a raw screenshot and
# compares it pixel for pixel, as colour codes, with
# `korvane-cli render --exact` of the same Sprite GFX.
#
# Usage: test_rom_exact.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_EXACT [GFX...]
# GFX are Sprite GFX numbers (default: every Sprite GFX of the fixture).
# Exit status: 0 every screen matches, 1 one does not or a step failed, 77 a
# program the test needs is not installed (reported as skipped). On failure
# the files are kept in ./rom-exact-failure (ctest: the build's
# tests/emulator folder).
set -u
CLI=$1
ROOT=$2
MAKE_FIXTURE=$3
COMPARE=$4
shift 4
MACHINE=C-BIOS_MSX2
PALETTE=1

for program in openmsx Xvfb timeout; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (Debian packages openmsx, cbios, xvfb)"
        exit 77
    fi
done

WORK=$(mktemp -d)
XVFB_PID=
KEEP=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ -n "$KEEP" ]; then
        rm -rf ./rom-exact-failure
        mv "$WORK" ./rom-exact-failure && echo "files kept in $PWD/rom-exact-failure"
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

mkdir -p "$WORK/openmsx-home"
export OPENMSX_HOME="$WORK/openmsx-home" SDL_AUDIODRIVER=dummy
if ! openmsx -testconfig -machine "$MACHINE" >/dev/null 2>&1; then
    echo "SKIP: openMSX has no usable $MACHINE machine (Debian package cbios)"
    exit 77
fi

"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
GFX_LIST=("$@")
if [ ${#GFX_LIST[@]} = 0 ]; then
    GFX_LIST=()
    for ((i = 1; ; i++)); do
        "$CLI" render "$WORK/fixture.vedrak" "$i" /dev/null 2>/dev/null
        [ $? = 2 ] && break
        GFX_LIST+=("$i")
    done
fi
[ ${#GFX_LIST[@]} -gt 0 ] || fail "the fixture has no Sprite GFX"

mkfifo "$WORK/display.fifo"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$WORK/display.fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r -t 20 DISPLAY_NUMBER < "$WORK/display.fifo" || fail "Xvfb did not start"

FAILED=
for GFX in "${GFX_LIST[@]}"; do
    DIR="$WORK/gfx$GFX"
    mkdir -p "$DIR"
    "$CLI" rom "$WORK/fixture.vedrak" "$GFX" "$DIR/sprite.rom" --palette $PALETTE || fail "korvane-cli rom $GFX failed"
    [ "$(stat -c %s "$DIR/sprite.rom")" = 16384 ] || fail "the ROM of Sprite GFX $GFX is not 16 KB"
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$DIR/exact.png" --palette $PALETTE --exact \
        || fail "korvane-cli render --exact $GFX failed"
    "$CLI" render "$WORK/fixture.vedrak" "$GFX" "$DIR/preview.png" --palette $PALETTE \
        || fail "korvane-cli render $GFX failed"
    START=$(now)
    DISPLAY=":$DISPLAY_NUMBER" KORVANE_SCREENSHOT="$DIR/screen.png" \
        timeout 120 openmsx -machine "$MACHINE" -cart "$DIR/sprite.rom" \
        -script "$ROOT/tests/emulator/screenshot.tcl" >"$DIR/openmsx.log" 2>&1
    STATUS=$?
    if [ "$STATUS" != 0 ] || [ ! -s "$DIR/screen.png" ]; then
        cat "$DIR/openmsx.log"
        [ "$STATUS" = 124 ] && fail "openMSX did not finish within 120 s (Sprite GFX $GFX)"
        fail "openMSX ended with status $STATUS without a screenshot (Sprite GFX $GFX)"
    fi
    echo "Sprite GFX $GFX: openMSX to the screenshot in $(elapsed "$START")"
    "$COMPARE" "$WORK/fixture.vedrak" "$GFX" $PALETTE "$DIR/screen.png" "$DIR/exact.png" "$DIR/preview.png" \
        "$DIR/diff.png" || FAILED="$FAILED $GFX"
done
[ -z "$FAILED" ] || fail "the emulator's screen differs from the exact render of Sprite GFX$FAILED"
echo "PASS"
