; sprite_gfx.asm - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The composite sprites (Sprite GFX). sprite_gfx_table holds the address
; of each one, in order. sprite_gfx_J: the number of layers, then one line
; per layer: x, y, pattern. Layer 0 is the front one: give it the lowest
; sprite plane. Place a layer at the sprite's position plus (x, y), with
; pattern number pattern*4 in the attribute table, and its colours from
; sprite_color_<pattern> (sprite_patterns.asm).
;
; Numbers are hexadecimal. Assembles with pasmo and z80asm.

SPRITE_GFX_COUNT: equ $02

sprite_gfx_table:
    dw sprite_gfx_1
    dw sprite_gfx_2

sprite_gfx_1: ; Hero
    db $03 ; layers
    db $00, $00, $01 ; layer 0: x, y, pattern
    db $10, $00, $02 ; layer 1: x, y, pattern
    db $08, $08, $3F ; layer 2: x, y, pattern

sprite_gfx_2: ; Ship
    db $01 ; layers
    db $F0, $F0, $3F ; layer 0: x, y, pattern
