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
; Assemble with: pasmo --equ ANIM_NUMBER=1 --equ STOP_TICK=4 -I EXPORT_DIR anim_test.asm anim_test.rom

VDP_DATA:   equ 98h
VDP_CTRL:   equ 99h
VDP_PAL:    equ 9Ah

SPR_COLOURS:    equ 7400h
SPR_ATTRIBUTES: equ 7600h
SPR_PATTERNS:   equ 7800h
SCREEN_BYTES:   equ 8000h

END_OF_PLANES_Y: equ 216
PLANES:         equ 32

READY_MARK:     equ 0C000h
; Playback state in RAM.
TICKS_DONE:     equ 0C010h      ; 2 bytes: vertical blanks so far
FRAME_LEFT:     equ 0C012h      ; ticks left of the frame shown
FRAME_INDEX:    equ 0C013h      ; the frame shown
FRAME_COUNT:    equ 0C014h
ANIM_FLAGS:     equ 0C015h
FRAMES:         equ 0C016h      ; 2 bytes: address of the first gfx, ticks pair

    org 4000h
    db "AB"
    dw start
    dw 0, 0, 0
    ds 6, 0

start:
    di
    ld sp, 0F000h
    in a, (VDP_CTRL)

    ld hl, vdp_setup
    ld b, (vdp_setup_end - vdp_setup) / 2
set_registers:
    ld a, (hl)
    out (VDP_CTRL), a
    inc hl
    ld a, (hl)
    out (VDP_CTRL), a
    inc hl
    djnz set_registers

    ld hl, 0
    call set_vram_write
    ld bc, SCREEN_BYTES
clear_vram:
    xor a
    out (VDP_DATA), a
    dec bc
    ld a, b
    or c
    jr nz, clear_vram

    xor a
    out (VDP_CTRL), a
    ld a, 80h | 16
    out (VDP_CTRL), a
    ld hl, palette_1
    ld b, 32
    ld c, VDP_PAL
    otir

    ld hl, SPR_PATTERNS
    call set_vram_write
    ld hl, sprite_patterns
    ld bc, 64 * 32
    call write_vram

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

    ld a, 42h                   ; display on, 16x16 sprites
    out (VDP_CTRL), a
    ld a, 80h | 1
    out (VDP_CTRL), a

    in a, (VDP_CTRL)            ; S#0: forget a vertical blank seen before the start
play:
    ld hl, (TICKS_DONE)
    ld de, STOP_TICK
    or a
    sbc hl, de
    jr z, stopped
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

stopped:
    ld hl, ready_text
    ld de, READY_MARK
    ld bc, 4
    ldir
forever:
    jr forever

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
    ex de, hl                   ; HL = the Sprite GFX: layer count, then x, y, pattern
    ld a, (hl)
    inc hl
    cp PLANES + 1
    jr c, show_count_ok
    ld a, PLANES
show_count_ok:
    ld b, a
    push hl
    push bc

    push hl
    ld hl, SPR_COLOURS
    call set_vram_write
    pop hl
    ld a, b
    or a
    jr z, show_colours_done
show_colours:
    inc hl
    inc hl
    ld e, (hl)
    inc hl
    push hl
    push bc
    ld d, 0
    ex de, hl
    add hl, hl
    add hl, hl
    add hl, hl
    add hl, hl
    ld de, sprite_colors
    add hl, de
    ld bc, 16
    call write_vram
    pop bc
    pop hl
    djnz show_colours
show_colours_done:

    ld hl, SPR_ATTRIBUTES
    call set_vram_write
    pop bc
    pop hl
    ld c, b
    ld a, b
    or a
    jr z, show_attributes_done
show_attributes:
    ld e, (hl)
    inc hl
    ld a, (hl)
    inc hl
    dec a                       ; drawn from the line below Y
    out (VDP_DATA), a
    ld a, e
    out (VDP_DATA), a
    ld a, (hl)
    inc hl
    add a, a
    add a, a
    out (VDP_DATA), a
    xor a
    out (VDP_DATA), a
    djnz show_attributes
show_attributes_done:
    ld a, c
    cp PLANES
    ret nc
    ld a, END_OF_PLANES_Y       ; no further planes: the last frame's stay hidden
    out (VDP_DATA), a
    ret

set_vram_write:
    ld a, h
    rlca
    rlca
    and 3
    out (VDP_CTRL), a
    ld a, 80h | 14
    out (VDP_CTRL), a
    ld a, l
    out (VDP_CTRL), a
    ld a, h
    and 3Fh
    or 40h
    out (VDP_CTRL), a
    ret

write_vram:
    ld a, (hl)
    out (VDP_DATA), a
    inc hl
    dec bc
    ld a, b
    or c
    jr nz, write_vram
    ret

ready_text:
    db "KRVN"

vdp_setup:
    db 02h, 80h | 1
    db 06h, 80h | 0
    db 1Fh, 80h | 2
    db 0EFh, 80h | 5
    db 00h, 80h | 11
    db 0Fh, 80h | 6
    db 00h, 80h | 7
    db 08h, 80h | 8
    db 80h, 80h | 9             ; 212 lines, 60 Hz
    db 00h, 80h | 10
    db 00h, 80h | 14
    db 00h, 80h | 15            ; status register 0
    db 00h, 80h | 23
vdp_setup_end:

    include "palettes.asm"
    include "sprite_patterns.asm"
    include "sprite_gfx.asm"
    include "sprite_anims.asm"

    ds 8000h - $, 0FFh
