; sprite_gfx.s - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The composite sprites (Sprite GFX). _sprite_gfx_table holds the address
; of each one, in order. _sprite_gfx_J: the number of layers, then one line
; per layer: x, y, pattern. Layer 0 is the front one: give it the lowest
; sprite plane. Place a layer at the sprite's position plus (x, y), with
; pattern number pattern*4 in the attribute table, and its colours from
; _sprite_color_<pattern> (sprite_patterns.s).
; Numbering: _sprite_gfx_J counts from 1 as the editor lists them;
; _sprite_gfx_table and every index count from 0, so _sprite_gfx_J is entry
; J - 1. SPRITE_GFX_<NAME> is that index by the item's name, _sprite_gfx_<Name>
; a second label of its data (the letters, digits and _ of the name;
; SPRITE_GFX_J when it has none).
;
; Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.

    .module sprite_gfx
    .area _CODE

SPRITE_GFX_COUNT == 0x02
SPRITE_GFX_HERO == 0x00
SPRITE_GFX_SHIP == 0x01

_sprite_gfx_table::
    .dw _sprite_gfx_1
    .dw _sprite_gfx_2

_sprite_gfx_1:: ; Hero
_sprite_gfx_Hero::
    .db 0x03 ; layers
    .db 0x00, 0x00, 0x01 ; layer 0: x, y, pattern
    .db 0x10, 0x00, 0x02 ; layer 1: x, y, pattern
    .db 0x08, 0x08, 0x3F ; layer 2: x, y, pattern

_sprite_gfx_2:: ; Ship
_sprite_gfx_Ship::
    .db 0x01 ; layers
    .db 0xF0, 0xF0, 0x3F ; layer 0: x, y, pattern
