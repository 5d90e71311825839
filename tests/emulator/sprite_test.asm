; Shows one Sprite GFX of a Korvane export on the V9938, for the emulator test.
;
; A 16 KB cartridge ROM at 4000h. It sets SCREEN 5 (Graphic 4, 212 lines,
; sprite mode 2) through the VDP registers, loads palette_1, copies the 64
; patterns to the sprite pattern table and shows every layer of Sprite GFX
; number GFX_NUMBER in its own plane (plane = layer index, so layer 0 is in
; front) at the layer's offset from the top left corner of the screen, over
; a screen and border of colour 0. Then it writes the marker "KRVN" to RAM at
; C000h, for the test script to see that the screen is set up, and loops
; forever with interrupts off.
;
; Assemble with: pasmo --equ GFX_NUMBER=1 -I EXPORT_DIR sprite_test.asm sprite_test.rom

VDP_DATA:   equ 98h
VDP_CTRL:   equ 99h
VDP_PAL:    equ 9Ah

; SCREEN 5 table addresses, as BASIC leaves them.
SPR_COLOURS:    equ 7400h   ; sprite colour table, 16 bytes per plane
SPR_ATTRIBUTES: equ 7600h   ; sprite attribute table, 4 bytes per plane
SPR_PATTERNS:   equ 7800h   ; sprite pattern table
SCREEN_BYTES:   equ 8000h   ; page 0 of SCREEN 5 and the sprite tables

END_OF_PLANES_Y: equ 216    ; in the plane after the last one shown: no further planes
PLANES:         equ 32

READY_MARK:     equ 0C000h

    org 4000h
    db "AB"
    dw start
    dw 0, 0, 0
    ds 6, 0

start:
    di
    in a, (VDP_CTRL)            ; resets the port's first/second byte latch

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

    ; Colour 0 everywhere, which also clears the sprite tables.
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

    ; Palette 1: colour number 0 to R#16, then 16 x 2 bytes to the palette port.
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

    ; B = number of planes shown, HL = the first layer's x, y, pattern.
    ld hl, (sprite_gfx_table + 2 * (GFX_NUMBER - 1))
    ld a, (hl)
    inc hl
    cp PLANES + 1
    jr c, count_ok
    ld a, PLANES
count_ok:
    ld b, a
    push hl
    push bc

    ; Colour table: the 16 line bytes of each layer's pattern, plane by plane.
    push hl
    ld hl, SPR_COLOURS
    call set_vram_write
    pop hl
    ld a, b
    or a
    jr z, colours_done
colour_planes:
    inc hl
    inc hl
    ld e, (hl)                  ; pattern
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
    djnz colour_planes
colours_done:

    ; Attribute table: Y, X, pattern number, unused byte. The V9938 draws a
    ; sprite from the line below its Y, so Y is the layer's y minus 1.
    ld hl, SPR_ATTRIBUTES
    call set_vram_write
    pop bc
    pop hl
    ld a, b
    or a
    jr z, attributes_done
attribute_planes:
    ld e, (hl)                  ; x
    inc hl
    ld a, (hl)                  ; y
    inc hl
    dec a
    out (VDP_DATA), a
    ld a, e
    out (VDP_DATA), a
    ld a, (hl)                  ; pattern
    inc hl
    add a, a
    add a, a
    out (VDP_DATA), a
    xor a
    out (VDP_DATA), a
    djnz attribute_planes
attributes_done:
    ld hl, (sprite_gfx_table + 2 * (GFX_NUMBER - 1))
    ld a, (hl)
    cp PLANES
    jr nc, planes_full
    ld a, END_OF_PLANES_Y
    out (VDP_DATA), a
planes_full:

    ; Display on: R#1 = BL, 16x16 sprites.
    ld a, 42h
    out (VDP_CTRL), a
    ld a, 80h | 1
    out (VDP_CTRL), a

    ld hl, ready_text
    ld de, READY_MARK
    ld bc, 4
    ldir
forever:
    jr forever

; HL = VRAM address (below 10000h), set for writing.
set_vram_write:
    ld a, h
    rlca
    rlca
    and 3                       ; A15 and A14 go to R#14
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

; Writes BC bytes from HL to VRAM, slowly enough for any VDP mode.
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

; Value, then 80h | register number.
vdp_setup:
    db 02h, 80h | 1             ; display off while the tables are written, 16x16 sprites
    db 06h, 80h | 0             ; Graphic 4 (M4, M3)
    db 1Fh, 80h | 2             ; pattern name table at 0000h
    db 0EFh, 80h | 5            ; sprite attributes at 7600h, colours at 7400h (A9-A7 set: mode 2)
    db 00h, 80h | 11
    db 0Fh, 80h | 6             ; sprite pattern table at 7800h
    db 00h, 80h | 7             ; backdrop colour 0
    db 08h, 80h | 8             ; 64 KB VRAM, colour 0 transparent, sprites on
    db 80h, 80h | 9             ; 212 lines, 60 Hz
    db 00h, 80h | 10
    db 00h, 80h | 14
    db 00h, 80h | 15            ; status register 0
    db 00h, 80h | 23            ; no vertical scroll
vdp_setup_end:

    include "palettes.asm"
    include "sprite_patterns.asm"
    include "sprite_gfx.asm"

    ds 8000h - $, 0FFh
