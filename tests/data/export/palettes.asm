; palettes.asm - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The project's palettes, 16 colours each, as 32 bytes per palette: for
; every colour the two bytes the V9938 palette port takes, first 0RRR0BBB,
; then 00000GGG.
; To set palette N: write colour number 0 to register 16 (out ($99) with
; the value, then $90), then send the 32 bytes of palette_N to port $9A
; (for instance ld hl, palette_N / ld bc, $209A / otir); the colour number
; advances by itself.
;
; Numbers are hexadecimal. Assembles with pasmo and z80asm.

PALETTE_COUNT: equ $02

palettes:
palette_1: ; Daylight
    db $07, $00 ; colour  0: red 0, green 0, blue 7
    db $16, $03 ; colour  1: red 1, green 3, blue 6
    db $25, $06 ; colour  2: red 2, green 6, blue 5
    db $34, $01 ; colour  3: red 3, green 1, blue 4
    db $43, $04 ; colour  4: red 4, green 4, blue 3
    db $52, $07 ; colour  5: red 5, green 7, blue 2
    db $61, $02 ; colour  6: red 6, green 2, blue 1
    db $70, $05 ; colour  7: red 7, green 5, blue 0
    db $07, $00 ; colour  8: red 0, green 0, blue 7
    db $16, $03 ; colour  9: red 1, green 3, blue 6
    db $25, $06 ; colour 10: red 2, green 6, blue 5
    db $34, $01 ; colour 11: red 3, green 1, blue 4
    db $43, $04 ; colour 12: red 4, green 4, blue 3
    db $52, $07 ; colour 13: red 5, green 7, blue 2
    db $61, $02 ; colour 14: red 6, green 2, blue 1
    db $70, $05 ; colour 15: red 7, green 5, blue 0
palette_2: ; Night
    db $00, $00 ; colour  0: red 0, green 0, blue 0
    db $57, $00 ; colour  1: red 5, green 0, blue 7
    db $26, $01 ; colour  2: red 2, green 1, blue 6
    db $75, $01 ; colour  3: red 7, green 1, blue 5
    db $44, $02 ; colour  4: red 4, green 2, blue 4
    db $13, $02 ; colour  5: red 1, green 2, blue 3
    db $62, $03 ; colour  6: red 6, green 3, blue 2
    db $31, $03 ; colour  7: red 3, green 3, blue 1
    db $00, $04 ; colour  8: red 0, green 4, blue 0
    db $57, $04 ; colour  9: red 5, green 4, blue 7
    db $26, $05 ; colour 10: red 2, green 5, blue 6
    db $75, $05 ; colour 11: red 7, green 5, blue 5
    db $44, $06 ; colour 12: red 4, green 6, blue 4
    db $13, $06 ; colour 13: red 1, green 6, blue 3
    db $62, $07 ; colour 14: red 6, green 7, blue 2
    db $31, $07 ; colour 15: red 3, green 7, blue 1
