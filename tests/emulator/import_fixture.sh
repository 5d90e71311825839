#!/bin/bash
# The fixture of the imported-picture emulator test, in the form
# test_rom_exact.sh runs (MAKE_FIXTURE OUT.vedrak): a project with one
# palette, a picture drawn in it imported with `korvane-cli import` as Sprite
# GFX 1, and the check that `korvane-cli render --exact` of it is the picture.
#
# Environment: KORVANE_CLI and MAKE_IMPORT_FIXTURE name the programs;
# IMPORT_FIXTURE_OPTION (such as --outlined) chooses another picture.
set -eu
OUT=$1
"$MAKE_IMPORT_FIXTURE" ${IMPORT_FIXTURE_OPTION:-} "$OUT" "$OUT.picture.png"
"$KORVANE_CLI" import "$OUT" "$OUT.picture.png" --palette 1 --name Imported
"$KORVANE_CLI" render "$OUT" 1 "$OUT.render.png" --palette 1 --exact
"$MAKE_IMPORT_FIXTURE" --same "$OUT.picture.png" "$OUT.render.png" \
    || { echo "the exact render of the imported picture is not the picture"; exit 1; }
