/* Shows one Sprite GFX of Korvane's C export on the V9938, for the emulator
 * test: the C twin of sprite_test.asm, built with SDCC.
 *
 * It sets SCREEN 5 (Graphic 4, 212 lines, sprite mode 2) through the VDP
 * registers, loads palettes[0], copies the 64 patterns to the sprite pattern
 * table and shows every layer of Sprite GFX number GFX_NUMBER in its own
 * plane (plane = layer index, so layer 0 is in front) at the layer's offset
 * from the top left corner of the screen, over a screen and border of
 * colour 0. Then it writes the marker "KRVN" to RAM at C000h, for the test
 * script to see that the screen is set up, and returns to the start-up code,
 * which loops forever with interrupts off.
 *
 * Build: sdcc -mz80 -c -DGFX_NUMBER=1 -I EXPORT_DIR sprite_test.c, link with
 * crt0_rom.rel first (--code-loc 0x4010 --data-loc 0xC010 --no-std-crt0).
 */
#include "palettes.h"
#include "sprite_gfx.h"
#include "sprite_patterns.h"

#ifndef GFX_NUMBER
#define GFX_NUMBER 1
#endif

__sfr __at 0x98 vdp_data;
__sfr __at 0x99 vdp_control;
__sfr __at 0x9A vdp_palette;

#define SPRITE_COLOURS 0x7400u    /* sprite colour table, 16 bytes per plane */
#define SPRITE_ATTRIBUTES 0x7600u /* sprite attribute table, 4 bytes per plane */
#define SPRITE_PATTERNS 0x7800u   /* sprite pattern table */
#define SCREEN_BYTES 0x8000u      /* page 0 of SCREEN 5 and the sprite tables */
#define END_OF_PLANES_Y 216       /* in the plane after the last one shown: no further planes */
#define PLANES 32

/* Value, then register number. */
static const unsigned char vdp_setup[] = {
    0x02, 1,  /* display off while the tables are written, 16x16 sprites */
    0x06, 0,  /* Graphic 4 (M4, M3) */
    0x1F, 2,  /* pattern name table at 0000h */
    0xEF, 5,  /* sprite attributes at 7600h, colours at 7400h (A9-A7 set: mode 2) */
    0x00, 11,
    0x0F, 6,  /* sprite pattern table at 7800h */
    0x00, 7,  /* backdrop colour 0 */
    0x08, 8,  /* 64 KB VRAM, colour 0 transparent, sprites on */
    0x80, 9,  /* 212 lines, 60 Hz */
    0x00, 10,
    0x00, 14,
    0x00, 15, /* status register 0 */
    0x00, 23, /* no vertical scroll */
};

static void set_register(unsigned char value, unsigned char number)
{
    vdp_control = value;
    vdp_control = 0x80 | number;
}

/* VRAM address below 10000h, set for writing. */
static void set_vram_write(unsigned int address)
{
    set_register((unsigned char)(address >> 14) & 3, 14);
    vdp_control = (unsigned char)(address & 0xFF);
    vdp_control = (unsigned char)((address >> 8) & 0x3F) | 0x40;
}

static void write_vram(const unsigned char* bytes, unsigned int count)
{
    while (count-- > 0)
        vdp_data = *bytes++;
}

void main(void)
{
    const unsigned char* gfx = sprite_gfx_table[GFX_NUMBER - 1];
    volatile unsigned char* ready = (volatile unsigned char*)0xC000;
    unsigned char planes = gfx[0] > PLANES ? PLANES : gfx[0];
    unsigned char plane;
    unsigned int i;

    i = vdp_control; /* resets the port's first/second byte latch */
    for (i = 0; i < sizeof vdp_setup; i += 2)
        set_register(vdp_setup[i], vdp_setup[i + 1]);

    /* Colour 0 everywhere, which also clears the sprite tables. */
    set_vram_write(0);
    for (i = 0; i < SCREEN_BYTES; ++i)
        vdp_data = 0;

    /* Palette 1: colour number 0 to R#16, then 16 x 2 bytes to the palette port. */
    set_register(0, 16);
    for (i = 0; i < 32; ++i)
        vdp_palette = palettes[0][i];

    set_vram_write(SPRITE_PATTERNS);
    write_vram(&sprite_patterns[0][0], SPRITE_PATTERN_COUNT * 32);

    /* Colour table: the 16 line bytes of each layer's pattern, plane by plane. */
    set_vram_write(SPRITE_COLOURS);
    for (plane = 0; plane < planes; ++plane)
        write_vram(sprite_colors[gfx[1 + 3 * plane + 2]], 16);

    /* Attribute table: Y, X, pattern number, unused byte. The V9938 draws a
     * sprite from the line below its Y, so Y is the layer's y minus 1. */
    set_vram_write(SPRITE_ATTRIBUTES);
    for (plane = 0; plane < planes; ++plane) {
        const unsigned char* layer = gfx + 1 + 3 * plane;
        vdp_data = layer[1] - 1;
        vdp_data = layer[0];
        vdp_data = layer[2] * 4;
        vdp_data = 0;
    }
    if (planes < PLANES)
        vdp_data = END_OF_PLANES_Y;

    set_register(0x42, 1); /* display on, 16x16 sprites */

    ready[0] = 'K';
    ready[1] = 'R';
    ready[2] = 'V';
    ready[3] = 'N';
}
