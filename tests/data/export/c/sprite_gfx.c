/* sprite_gfx.c - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * The composite sprites (Sprite GFX). sprite_gfx_table[J - 1] points at
 * sprite_gfx_J: the number of layers, then x, y, pattern per layer. Layer 0
 * is the front one: give it the lowest sprite plane. Place a layer at the
 * sprite's position plus (x, y), with pattern number pattern*4 in the
 * attribute table, and its colours from sprite_colors[pattern].
 * Numbering: sprite_gfx_J counts from 1 as the editor lists them;
 * sprite_gfx_table and every index count from 0, so sprite_gfx_J is entry
 * J - 1. SPRITE_GFX_<NAME> is that index by the item's name, sprite_gfx_<Name>
 * a second label of its data (the letters, digits and _ of the name;
 * SPRITE_GFX_J when it has none).
 *
 * Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.
 */
#include "sprite_gfx.h"

const unsigned char* const sprite_gfx_table[SPRITE_GFX_COUNT] = {
    sprite_gfx_1,
    sprite_gfx_2,
};

/* Hero */
const unsigned char sprite_gfx_1[10] = {
    0x03, /* layers */
    0x00, 0x00, 0x01, /* layer 0: x, y, pattern */
    0x10, 0x00, 0x02, /* layer 1: x, y, pattern */
    0x08, 0x08, 0x3F, /* layer 2: x, y, pattern */
};

/* Ship */
const unsigned char sprite_gfx_2[4] = {
    0x01, /* layers */
    0xF0, 0xF0, 0x3F, /* layer 0: x, y, pattern */
};
