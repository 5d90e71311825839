; palettes.s - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The project's palettes, 16 colours each, as 32 bytes per palette: for
; every colour the two bytes the V9938 palette port takes, first 0RRR0BBB,
; then 00000GGG.
; To set palette N: write colour number 0 to register 16 (out (0x99) with
; the value, then 0x90), then send the 32 bytes of _palette_N to port 0x9A
; (for instance ld hl, #_palette_N / ld bc, #0x209A / otir); the colour number
; advances by itself.
;
; Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.

    .module palettes
    .area _CODE

PALETTE_COUNT == 0x02

_palettes::
_palette_1:: ; Daylight
    .db 0x07, 0x00 ; colour  0: red 0, green 0, blue 7
    .db 0x16, 0x03 ; colour  1: red 1, green 3, blue 6
    .db 0x25, 0x06 ; colour  2: red 2, green 6, blue 5
    .db 0x34, 0x01 ; colour  3: red 3, green 1, blue 4
    .db 0x43, 0x04 ; colour  4: red 4, green 4, blue 3
    .db 0x52, 0x07 ; colour  5: red 5, green 7, blue 2
    .db 0x61, 0x02 ; colour  6: red 6, green 2, blue 1
    .db 0x70, 0x05 ; colour  7: red 7, green 5, blue 0
    .db 0x07, 0x00 ; colour  8: red 0, green 0, blue 7
    .db 0x16, 0x03 ; colour  9: red 1, green 3, blue 6
    .db 0x25, 0x06 ; colour 10: red 2, green 6, blue 5
    .db 0x34, 0x01 ; colour 11: red 3, green 1, blue 4
    .db 0x43, 0x04 ; colour 12: red 4, green 4, blue 3
    .db 0x52, 0x07 ; colour 13: red 5, green 7, blue 2
    .db 0x61, 0x02 ; colour 14: red 6, green 2, blue 1
    .db 0x70, 0x05 ; colour 15: red 7, green 5, blue 0
_palette_2:: ; Night
    .db 0x00, 0x00 ; colour  0: red 0, green 0, blue 0
    .db 0x57, 0x00 ; colour  1: red 5, green 0, blue 7
    .db 0x26, 0x01 ; colour  2: red 2, green 1, blue 6
    .db 0x75, 0x01 ; colour  3: red 7, green 1, blue 5
    .db 0x44, 0x02 ; colour  4: red 4, green 2, blue 4
    .db 0x13, 0x02 ; colour  5: red 1, green 2, blue 3
    .db 0x62, 0x03 ; colour  6: red 6, green 3, blue 2
    .db 0x31, 0x03 ; colour  7: red 3, green 3, blue 1
    .db 0x00, 0x04 ; colour  8: red 0, green 4, blue 0
    .db 0x57, 0x04 ; colour  9: red 5, green 4, blue 7
    .db 0x26, 0x05 ; colour 10: red 2, green 5, blue 6
    .db 0x75, 0x05 ; colour 11: red 7, green 5, blue 5
    .db 0x44, 0x06 ; colour 12: red 4, green 6, blue 4
    .db 0x13, 0x06 ; colour 13: red 1, green 6, blue 3
    .db 0x62, 0x07 ; colour 14: red 6, green 7, blue 2
    .db 0x31, 0x07 ; colour 15: red 3, green 7, blue 1
