; sprite_gfx.asm - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The composite sprites (Sprite GFX). sprite_gfx_table holds the address
; of each one, in order. sprite_gfx_J: the number of layers, then one line
; per layer: x, y, pattern. Layer 0 is the front one: give it the lowest
; sprite plane. Place a layer at the sprite's position plus (x, y), with
; pattern number pattern*4 in the attribute table, and its colours from
; sprite_color_<pattern> (sprite_patterns.asm).
; Numbering: sprite_gfx_J counts from 1 as the editor lists them;
; sprite_gfx_table and every index count from 0, so sprite_gfx_J is entry
; J - 1. SPRITE_GFX_<NAME> is that index by the item's name, sprite_gfx_<Name>
; a second label of its data (the letters, digits and _ of the name;
; SPRITE_GFX_J when it has none).
;
; Numbers are hexadecimal. Assembles with pasmo and z80asm.

SPRITE_GFX_COUNT: equ $02
SPRITE_GFX_HERO: equ $00
SPRITE_GFX_SHIP: equ $01

sprite_gfx_table:
    dw sprite_gfx_1
    dw sprite_gfx_2

sprite_gfx_1: ; Hero
sprite_gfx_Hero:
    db $03 ; layers
    db $00, $00, $01 ; layer 0: x, y, pattern
    db $10, $00, $02 ; layer 1: x, y, pattern
    db $08, $08, $3F ; layer 2: x, y, pattern

sprite_gfx_2: ; Ship
sprite_gfx_Ship:
    db $01 ; layers
    db $F0, $F0, $3F ; layer 0: x, y, pattern
