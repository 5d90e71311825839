#!/bin/bash
# "Run on MSX2" pressed twice: the second press shows its ROM on the openMSX
# the first started (one openMSX runs), and what it shows is the changed
# Sprite GFX: each screenshot equals the exact render of the project it ran,
# and the second differs from the first project's render.
#
# Usage: test_run_twice.sh KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE_EXACT HELPER [GFX]
# Fails (never skips) when openMSX, C-BIOS or Xvfb is missing. On failure the
# files are kept in ./run-twice-failure.
set -u
export KORVANE_REQUIRE_TOOLS=1
. "$(dirname "$0")/emulator_common.sh"
emulator_arguments "$@"
HELPER=$5
GFX=${6:-1}
PALETTE=1

emulator_require "openmsx, cbios, xvfb" openmsx Xvfb
emulator_begin run-twice-failure
# openMSX makes its socket folder under TMPDIR: one of the test's own.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
"$MAKE_FIXTURE" "$WORK/fixture.vedrak" || fail "could not write the fixture project"
start_xvfb

start=$(now)
DISPLAY=":$DISPLAY_NUMBER" "$HELPER" runtwice "$WORK/fixture.vedrak" "$GFX" "$PALETTE" "$WORK" \
    || fail "Run on MSX2 twice did not show both ROMs on one openMSX"
echo "two runs: $(elapsed "$start")"

render_exact() {
    "$CLI" render "$1" "$GFX" "$2.exact.png" --palette $PALETTE --exact || fail "korvane-cli render --exact failed"
    "$CLI" render "$1" "$GFX" "$2.preview.png" --palette $PALETTE || fail "korvane-cli render failed"
}
render_exact "$WORK/fixture.vedrak" "$WORK/fixture"
render_exact "$WORK/edited.vedrak" "$WORK/edited"
"$COMPARE" "$WORK/fixture.vedrak" "$GFX" $PALETTE "$WORK/first.png" "$WORK/fixture.exact.png" \
    "$WORK/fixture.preview.png" "$WORK/diff-first.png" || fail "the first run does not show the Sprite GFX"
"$COMPARE" "$WORK/edited.vedrak" "$GFX" $PALETTE "$WORK/second.png" "$WORK/edited.exact.png" \
    "$WORK/edited.preview.png" "$WORK/diff-second.png" || fail "the second run does not show the changed Sprite GFX"
"$COMPARE" "$WORK/fixture.vedrak" "$GFX" $PALETTE "$WORK/second.png" "$WORK/fixture.exact.png" \
    "$WORK/fixture.preview.png" >/dev/null && fail "the second screenshot still shows the first run"
echo "PASS"
