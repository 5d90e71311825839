/* palettes.c - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * palettes[i]: palette i + 1 of the project, 16 colours as the two bytes
 * each that the V9938 palette port takes, first 0RRR0BBB, then 00000GGG.
 * To set it: write colour number 0 to register 16, then send the 32 bytes
 * to port 0x9A; the colour number advances by itself.
 *
 * Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.
 */
#include "palettes.h"

const unsigned char palettes[PALETTE_COUNT][32] = {
    /* palette_1: Daylight */
    {
        0x07, 0x00, /* colour  0: red 0, green 0, blue 7 */
        0x16, 0x03, /* colour  1: red 1, green 3, blue 6 */
        0x25, 0x06, /* colour  2: red 2, green 6, blue 5 */
        0x34, 0x01, /* colour  3: red 3, green 1, blue 4 */
        0x43, 0x04, /* colour  4: red 4, green 4, blue 3 */
        0x52, 0x07, /* colour  5: red 5, green 7, blue 2 */
        0x61, 0x02, /* colour  6: red 6, green 2, blue 1 */
        0x70, 0x05, /* colour  7: red 7, green 5, blue 0 */
        0x07, 0x00, /* colour  8: red 0, green 0, blue 7 */
        0x16, 0x03, /* colour  9: red 1, green 3, blue 6 */
        0x25, 0x06, /* colour 10: red 2, green 6, blue 5 */
        0x34, 0x01, /* colour 11: red 3, green 1, blue 4 */
        0x43, 0x04, /* colour 12: red 4, green 4, blue 3 */
        0x52, 0x07, /* colour 13: red 5, green 7, blue 2 */
        0x61, 0x02, /* colour 14: red 6, green 2, blue 1 */
        0x70, 0x05, /* colour 15: red 7, green 5, blue 0 */
    },
    /* palette_2: Night */
    {
        0x00, 0x00, /* colour  0: red 0, green 0, blue 0 */
        0x57, 0x00, /* colour  1: red 5, green 0, blue 7 */
        0x26, 0x01, /* colour  2: red 2, green 1, blue 6 */
        0x75, 0x01, /* colour  3: red 7, green 1, blue 5 */
        0x44, 0x02, /* colour  4: red 4, green 2, blue 4 */
        0x13, 0x02, /* colour  5: red 1, green 2, blue 3 */
        0x62, 0x03, /* colour  6: red 6, green 3, blue 2 */
        0x31, 0x03, /* colour  7: red 3, green 3, blue 1 */
        0x00, 0x04, /* colour  8: red 0, green 4, blue 0 */
        0x57, 0x04, /* colour  9: red 5, green 4, blue 7 */
        0x26, 0x05, /* colour 10: red 2, green 5, blue 6 */
        0x75, 0x05, /* colour 11: red 7, green 5, blue 5 */
        0x44, 0x06, /* colour 12: red 4, green 6, blue 4 */
        0x13, 0x06, /* colour 13: red 1, green 6, blue 3 */
        0x62, 0x07, /* colour 14: red 6, green 7, blue 2 */
        0x31, 0x07, /* colour 15: red 3, green 7, blue 1 */
    },
};
