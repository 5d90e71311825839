/* sprite_anims.h - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * The animations. sprite_anim_table[K - 1] points at sprite_anim_K:
 * the number of frames, a flags byte (bit 0: loops, bit 1: set for 50 Hz,
 * clear for 60 Hz), then gfx, ticks per frame: gfx is the 0-based index
 * into sprite_gfx_table; show it for ticks display frames.
 *
 * Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.
 */
#ifndef KORVANE_SPRITE_ANIMS_H
#define KORVANE_SPRITE_ANIMS_H

#define SPRITE_ANIM_COUNT 2

extern const unsigned char* const sprite_anim_table[SPRITE_ANIM_COUNT];
extern const unsigned char sprite_anim_1[8]; /* Walk */
extern const unsigned char sprite_anim_2[4]; /* Hero */

#endif
