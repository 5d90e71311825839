; Plays animation ANIM_NUMBER of a Korvane export on the V9938, for the
; emulator test, and stops after STOP_TICK display frames.
;
; A 16 KB cartridge ROM at 4000h. It sets SCREEN 5 (sprite mode 2), loads
; palette_1 and the 64 patterns, then steps through the animation's table
; (sprite_anims.asm) one vertical blank at a time: every frame of the table
; is shown for its ticks, each layer of its Sprite GFX in its own plane, as a
; game would. After STOP_TICK vertical blanks it writes the marker "KRVN" to
; RAM at C000h and loops forever, so that the screen shows the frame due at
; that tick.
;
; Assemble with: pasmo --equ ANIM_NUMBER=1 --equ STOP_TICK=4 -I TESTS_EMULATOR_DIR -I EXPORT_DIR anim_test.asm anim_test.rom

    include "screen5_rom.asm"

; Playback state in RAM.
TICKS_DONE:     equ 0C010h      ; 2 bytes: vertical blanks so far
FRAME_LEFT:     equ 0C012h      ; ticks left of the frame shown
FRAME_INDEX:    equ 0C013h      ; the frame shown
FRAME_COUNT:    equ 0C014h
ANIM_FLAGS:     equ 0C015h
FRAMES:         equ 0C016h      ; 2 bytes: address of the first gfx, ticks pair

start:
    di
    ld sp, 0F000h
    call setup_screen5

    ; The animation: frame count, flags, then gfx, ticks per frame.
    ld hl, (sprite_anim_table + 2 * (ANIM_NUMBER - 1))
    ld a, (hl)
    ld (FRAME_COUNT), a
    inc hl
    ld a, (hl)
    ld (ANIM_FLAGS), a
    inc hl
    ld (FRAMES), hl
    xor a
    ld (FRAME_INDEX), a
    ld hl, 0
    ld (TICKS_DONE), hl
    call show_frame

    call display_on

    in a, (VDP_CTRL)            ; S#0: forget a vertical blank seen before the start
play:
    ld hl, (TICKS_DONE)
    ld de, STOP_TICK
    or a
    sbc hl, de
    jp z, ready_forever
wait_blank:
    in a, (VDP_CTRL)
    and 80h
    jr z, wait_blank
    ld hl, (TICKS_DONE)
    inc hl
    ld (TICKS_DONE), hl
    ld a, (FRAME_LEFT)
    dec a
    ld (FRAME_LEFT), a
    jr nz, play
    ; The frame is over: the next one, or the first again when the animation loops.
    ld a, (FRAME_INDEX)
    inc a
    ld hl, FRAME_COUNT
    cp (hl)
    jr c, next_frame
    ld a, (ANIM_FLAGS)
    and 1
    jr z, hold_last
    xor a
    jr next_frame
hold_last:
    ld a, 1                     ; stays on the last frame for ever
    ld (FRAME_LEFT), a
    jr play
next_frame:
    ld (FRAME_INDEX), a
    call show_frame
    jr play

; Shows frame FRAME_INDEX: its Sprite GFX in the planes, its ticks in FRAME_LEFT.
show_frame:
    ld a, (FRAME_INDEX)
    ld l, a
    ld h, 0
    add hl, hl
    ld de, (FRAMES)
    add hl, de
    ld a, (hl)                  ; gfx, counted from 0
    inc hl
    ld b, a
    ld a, (hl)                  ; ticks
    ld (FRAME_LEFT), a
    ld l, b
    ld h, 0
    add hl, hl
    ld de, sprite_gfx_table
    add hl, de
    ld e, (hl)
    inc hl
    ld d, (hl)
    ex de, hl
    jp show_layers

    include "palettes.asm"
    include "sprite_patterns.asm"
    include "sprite_gfx.asm"
    include "sprite_anims.asm"

    ds 8000h - $, 0FFh
