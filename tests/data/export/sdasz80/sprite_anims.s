; sprite_anims.s - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The animations. _sprite_anim_table holds the address of each one, in
; order. _sprite_anim_K: the number of frames, a flags byte (bit 0: loops,
; bit 1: set for 50 Hz, clear for 60 Hz), then one line per frame: gfx, ticks.
; gfx is the 0-based index into _sprite_gfx_table (sprite_gfx.s); show it
; for ticks display frames (vertical blanks) before the next frame.
;
; Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.

    .module sprite_anims
    .area _CODE

SPRITE_ANIM_COUNT = 0x02

_sprite_anim_table::
    .dw _sprite_anim_1
    .dw _sprite_anim_2

_sprite_anim_1:: ; Walk
    .db 0x03 ; frames
    .db 0x03 ; loops, 50 Hz
    .db 0x00, 0x03 ; frame 0: Sprite GFX 1, 3 ticks
    .db 0x01, 0x05 ; frame 1: Sprite GFX 2, 5 ticks
    .db 0x00, 0xFF ; frame 2: Sprite GFX 1, 255 ticks

_sprite_anim_2:: ; Hero
    .db 0x01 ; frames
    .db 0x00 ; plays once, 60 Hz
    .db 0x01, 0x01 ; frame 0: Sprite GFX 2, 1 tick
