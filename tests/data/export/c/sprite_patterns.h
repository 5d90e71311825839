/* sprite_patterns.h - exported by Korvane, the MSX2 sprite editor
 * Project: Export Fixture
 *
 * sprite_patterns[K]: the 32 bytes of sprite pattern K (16x16, sprite mode 2)
 * in the V9938's order, the left 8-pixel column for lines 0 to 15, then
 * the right column; the most significant bit is the leftmost pixel. Copy
 * all 64 x 32 bytes to the sprite pattern table; in the attribute table
 * pattern K is number K*4.
 * sprite_colors[K]: 16 bytes, one per line, for the sprite colour table
 * of the plane that shows pattern K: bit 6 the OR (CC) bit, bits 0 to 3
 * the colour code.
 *
 * Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.
 */
#ifndef KORVANE_SPRITE_PATTERNS_H
#define KORVANE_SPRITE_PATTERNS_H

#define SPRITE_PATTERN_COUNT 64
#define SPRITE_PATTERN_BASE 0

extern const unsigned char sprite_patterns[SPRITE_PATTERN_COUNT][32];
extern const unsigned char sprite_colors[SPRITE_PATTERN_COUNT][16];

#endif
