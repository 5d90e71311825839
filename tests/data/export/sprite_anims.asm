; sprite_anims.asm - exported by Korvane, the MSX2 sprite editor
; Project: Export Fixture
;
; The animations. sprite_anim_table holds the address of each one, in
; order. sprite_anim_K: the number of frames, a flags byte (bit 0: loops,
; bit 1: set for 50 Hz, clear for 60 Hz), then one line per frame: gfx, ticks.
; gfx is the 0-based index into sprite_gfx_table (sprite_gfx.asm); show it
; for ticks display frames (vertical blanks) before the next frame.
; Numbering: sprite_anim_J counts from 1 as the editor lists them;
; sprite_anim_table and every index count from 0, so sprite_anim_J is entry
; J - 1. SPRITE_ANIM_<NAME> is that index by the item's name, sprite_anim_<Name>
; a second label of its data (the letters, digits and _ of the name;
; SPRITE_ANIM_J when it has none).
;
; Numbers are hexadecimal. Assembles with pasmo and z80asm.

SPRITE_ANIM_COUNT: equ $02
SPRITE_ANIM_WALK: equ $00
SPRITE_ANIM_HERO: equ $01

sprite_anim_table:
    dw sprite_anim_1
    dw sprite_anim_2

sprite_anim_1: ; Walk
sprite_anim_Walk:
    db $03 ; frames
    db $03 ; loops, 50 Hz
    db $00, $03 ; frame 0: Sprite GFX 1, 3 ticks
    db $01, $05 ; frame 1: Sprite GFX 2, 5 ticks
    db $00, $FF ; frame 2: Sprite GFX 1, 255 ticks

sprite_anim_2: ; Hero
sprite_anim_Hero:
    db $01 ; frames
    db $00 ; plays once, 60 Hz
    db $01, $01 ; frame 0: Sprite GFX 2, 1 tick
