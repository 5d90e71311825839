# shellcheck shell=bash
# The steps the openMSX tests share, sourced by their scripts: the check for
# the programs they need (exit 77, reported as skipped, when one is missing;
# a failure under KORVANE_REQUIRE_TOOLS, which `make test` sets),
# a work folder kept on failure, a private Xvfb and one openMSX run of a ROM
# that ends with a raw screenshot (screenshot.tcl).
#
# A test script starts with
#     . "$(dirname "$0")/emulator_common.sh"
#     emulator_arguments "$@"
# and after `emulator_begin`, WORK is its work folder and fail() ends it.

EMULATOR_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MACHINE=${KORVANE_TEST_MACHINE:-C-BIOS_MSX2}

# The arguments every test script takes first: KORVANE_CLI PROJECT_ROOT
# MAKE_FIXTURE COMPARE (the fixture program and the screen comparison).
emulator_arguments() {
    if [ $# -lt 4 ]; then
        echo "usage: $(basename "$0") KORVANE_CLI PROJECT_ROOT MAKE_FIXTURE COMPARE ..." >&2
        exit 1
    fi
    # shellcheck disable=SC2034 # for the scripts that source this file
    CLI=$1 ROOT=$2 MAKE_FIXTURE=$3 COMPARE=$4
}

# A missing program: skipped (exit 77), or failed (exit 1) where the run
# installed every program first (`make test` sets KORVANE_REQUIRE_TOOLS=1).
emulator_missing() {
    if [ -n "${KORVANE_REQUIRE_TOOLS:-}" ]; then
        echo "FAIL: $* (KORVANE_REQUIRE_TOOLS is set: make deps installs it)"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

# Exits with 77 (1 under KORVANE_REQUIRE_TOOLS) when one of the programs is
# not installed; PACKAGES names the Debian packages that bring them.
emulator_require() {
    local packages=$1 program
    shift
    for program in "$@"; do
        if ! command -v "$program" >/dev/null; then
            emulator_missing "$program is not installed (Debian packages $packages)"
        fi
    done
}

# Makes WORK, which is moved to ./FAILURE_DIR when the test fails and removed
# otherwise, and gives openMSX a home there (its settings and SRAM files stay
# out of the user's home). Exits with 77 (1 under KORVANE_REQUIRE_TOOLS)
# when openMSX has no C-BIOS MSX2.
emulator_begin() {
    FAILURE_DIR=$1
    WORK=$(mktemp -d)
    XVFB_PID=
    KEEP=
    trap emulator_cleanup EXIT
    mkdir -p "$WORK/openmsx-home"
    export OPENMSX_HOME="$WORK/openmsx-home" SDL_AUDIODRIVER=dummy
    if ! openmsx -testconfig -machine "$MACHINE" >/dev/null 2>&1; then
        emulator_missing "openMSX has no usable $MACHINE machine (Debian package cbios)"
    fi
}

emulator_cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ -n "$KEEP" ]; then
        rm -rf "./$FAILURE_DIR"
        mv "$WORK" "./$FAILURE_DIR" && echo "files kept in $PWD/$FAILURE_DIR"
    else
        rm -rf "$WORK"
    fi
}

fail() {
    echo "FAIL: $*"
    KEEP=1
    exit 1
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f s", b - a }'; }

# A private X server, display number in DISPLAY_NUMBER: openMSX draws
# through SDL and OpenGL.
start_xvfb() {
    mkfifo "$WORK/display.fifo"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$WORK/display.fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 60 DISPLAY_NUMBER <"$WORK/display.fifo" || fail "Xvfb did not start"
}

# run_openmsx ROM SCREENSHOT.png LOG [WHAT]: runs ROM until screenshot.tcl
# has saved SCREENSHOT.png and says how long that took; fails, showing
# openMSX's messages, when it does not. WHAT names the run in the messages.
run_openmsx() {
    local rom=$1 screenshot=$2 log=$3 what=${4:+ ($4)} status start
    rm -f "$screenshot"
    start=$(now)
    DISPLAY=":$DISPLAY_NUMBER" KORVANE_SCREENSHOT="$screenshot" \
        timeout 120 openmsx -machine "$MACHINE" -cart "$rom" \
        -script "$EMULATOR_DIR/screenshot.tcl" >"$log" 2>&1
    status=$?
    if [ "$status" != 0 ] || [ ! -s "$screenshot" ]; then
        cat "$log"
        [ "$status" = 124 ] && fail "openMSX did not finish within 120 s$what"
        fail "openMSX ended with status $status without a screenshot$what"
    fi
    echo "openMSX ($MACHINE) to the screenshot$what: $(elapsed "$start")"
}

# start_live_openmsx ROM DIR: runs ROM under live_link.tcl, openMSX's pid in
# OPENMSX_PID, and waits until the script says the ROM is ready (DIR/ready);
# fails, showing openMSX's messages (DIR/openmsx.log), when it is not.
start_live_openmsx() {
    local rom=$1 dir=$2 i
    DISPLAY=":$DISPLAY_NUMBER" KORVANE_READY="$dir/ready" \
        openmsx -machine "$MACHINE" -cart "$rom" -script "$EMULATOR_DIR/live_link.tcl" \
        >"$dir/openmsx.log" 2>&1 &
    OPENMSX_PID=$!
    for ((i = 0; i < 1200; i++)); do
        [ -e "$dir/ready" ] && break
        kill -0 "$OPENMSX_PID" 2>/dev/null || { cat "$dir/openmsx.log"; fail "openMSX ended before the ROM was ready"; }
        sleep 0.1
    done
    [ -e "$dir/ready" ] || { cat "$dir/openmsx.log"; fail "the ROM was not ready within 120 s"; }
}

# fixture_gfx_list PROJECT: GFX_LIST holds every Sprite GFX number of
# PROJECT (those korvane-cli render draws) unless it was given already.
fixture_gfx_list() {
    local i
    if [ ${#GFX_LIST[@]} = 0 ]; then
        for ((i = 1; ; i++)); do
            "$CLI" render "$1" "$i" /dev/null 2>/dev/null
            [ $? = 2 ] && break
            GFX_LIST+=("$i")
        done
    fi
    [ ${#GFX_LIST[@]} -gt 0 ] || fail "the fixture has no Sprite GFX"
}

# require_rom_size ROM WHAT: a cartridge ROM of the tests is 16 KB.
require_rom_size() {
    [ "$(stat -c %s "$1")" = 16384 ] || fail "$2 is not 16 KB"
}

# render_previews CLI PROJECT GFX PREVIEW.png PLAIN.png [OPTION...]: Korvane's
# preview of a Sprite GFX with OR mixing and without, for compare_screen.
render_previews() {
    local cli=$1 project=$2 gfx=$3 preview=$4 plain=$5
    shift 5
    "$cli" render "$project" "$gfx" "$preview" "$@" || fail "korvane-cli render $gfx failed"
    "$cli" render "$project" "$gfx" "$plain" "$@" --no-or || fail "korvane-cli render $gfx --no-or failed"
}
