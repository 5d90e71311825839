/* sprite_anims.c - exported by Korvane, the MSX2 sprite editor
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
 * Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.
 */
#include "sprite_anims.h"

const unsigned char* const sprite_anim_table[SPRITE_ANIM_COUNT] = {
    sprite_anim_1,
    sprite_anim_2,
};

/* Walk */
const unsigned char sprite_anim_1[8] = {
    0x03, /* frames */
    0x03, /* loops, 50 Hz */
    0x00, 0x03, /* frame 0: Sprite GFX 1, 3 ticks */
    0x01, 0x05, /* frame 1: Sprite GFX 2, 5 ticks */
    0x00, 0xFF, /* frame 2: Sprite GFX 1, 255 ticks */
};

/* Hero */
const unsigned char sprite_anim_2[4] = {
    0x01, /* frames */
    0x00, /* plays once, 60 Hz */
    0x01, 0x01, /* frame 0: Sprite GFX 2, 1 tick */
};
