; sprite_anims.s - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The animations. _sprite_anim_table holds the address of each one, in
; order. _sprite_anim_K: the number of frames, a flags byte (bit 0: loops,
; bit 1: set for 50 Hz, clear for 60 Hz), then one line per frame: gfx, ticks.
; gfx is the 0-based index into _sprite_gfx_table (sprite_gfx.s); show it
; for ticks display frames (vertical blanks) before the next frame.
; Numbering: _sprite_anim_J counts from 1 as the editor lists them;
; _sprite_anim_table and every index count from 0, so _sprite_anim_J is entry
; J - 1. SPRITE_ANIM_<NAME> is that index by the item's name, _sprite_anim_<Name>
; a second label of its data (the letters, digits and _ of the name;
; SPRITE_ANIM_J when it has none).
;
; Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.

    .module sprite_anims
    .area _CODE

SPRITE_ANIM_COUNT == 0x02
SPRITE_ANIM_WALK == 0x00
SPRITE_ANIM_HERO == 0x01

_sprite_anim_table::
    .dw _sprite_anim_1
    .dw _sprite_anim_2

_sprite_anim_1:: ; Walk
_sprite_anim_Walk::
    .db 0x03 ; frames
    .db 0x03 ; loops, 50 Hz
    .db 0x00, 0x03 ; frame 0: Sprite GFX 1, 3 ticks
    .db 0x01, 0x05 ; frame 1: Sprite GFX 2, 5 ticks
    .db 0x00, 0xFF ; frame 2: Sprite GFX 1, 255 ticks

_sprite_anim_2:: ; Hero
_sprite_anim_Hero::
    .db 0x01 ; frames
    .db 0x00 ; plays once, 60 Hz
    .db 0x01, 0x01 ; frame 0: Sprite GFX 2, 1 tick
