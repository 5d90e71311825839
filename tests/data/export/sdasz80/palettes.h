/* palettes.h - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * palettes[i]: palette i + 1 of the project, 16 colours as the two bytes
 * each that the V9938 palette port takes, first 0RRR0BBB, then 00000GGG.
 * To set it: write colour number 0 to register 16, then send the 32 bytes
 * to port 0x9A; the colour number advances by itself.
 *
 * Numbers are hexadecimal. For SDCC's C, with palettes.s.
 */
#ifndef KORVANE_PALETTES_H
#define KORVANE_PALETTES_H

#define PALETTE_COUNT 2

extern const unsigned char palettes[PALETTE_COUNT][32];

#endif
