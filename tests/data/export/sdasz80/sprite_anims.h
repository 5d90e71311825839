/* sprite_anims.h - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * The animations. sprite_anim_table[K - 1] points at sprite_anim_K:
 * the number of frames, a flags byte (bit 0: loops, bit 1: set for 50 Hz,
 * clear for 60 Hz), then gfx, ticks per frame: gfx is the 0-based index
 * into sprite_gfx_table; show it for ticks display frames.
 * Numbering: sprite_anim_J counts from 1 as the editor lists them;
 * sprite_anim_table and every index count from 0, so sprite_anim_J is entry
 * J - 1. SPRITE_ANIM_<NAME> is that index by the item's name, sprite_anim_<Name>
 * a second label of its data (the letters, digits and _ of the name;
 * SPRITE_ANIM_J when it has none).
 *
 * Numbers are hexadecimal. For SDCC's C, with sprite_anims.s.
 */
#ifndef KORVANE_SPRITE_ANIMS_H
#define KORVANE_SPRITE_ANIMS_H

#define SPRITE_ANIM_COUNT 2
#define SPRITE_ANIM_WALK 0
#define SPRITE_ANIM_HERO 1

extern const unsigned char* const sprite_anim_table[SPRITE_ANIM_COUNT];
extern const unsigned char sprite_anim_1[8]; /* Walk */
extern const unsigned char sprite_anim_2[4]; /* Hero */

#define sprite_anim_Walk sprite_anim_1
#define sprite_anim_Hero sprite_anim_2

#endif
