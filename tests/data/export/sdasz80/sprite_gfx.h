/* sprite_gfx.h - exported by Korvane, the MSX2 sprite editor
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
 * Numbers are hexadecimal. For SDCC's C, with sprite_gfx.s.
 */
#ifndef KORVANE_SPRITE_GFX_H
#define KORVANE_SPRITE_GFX_H

#define SPRITE_GFX_COUNT 2
#define SPRITE_GFX_HERO 0
#define SPRITE_GFX_SHIP 1

extern const unsigned char* const sprite_gfx_table[SPRITE_GFX_COUNT];
extern const unsigned char sprite_gfx_1[10]; /* Hero */
extern const unsigned char sprite_gfx_2[4]; /* Ship */

#define sprite_gfx_Hero sprite_gfx_1
#define sprite_gfx_Ship sprite_gfx_2

#endif
