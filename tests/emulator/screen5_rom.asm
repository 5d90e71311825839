; The part of the emulator test ROMs they share: the cartridge header of a
; 16 KB ROM at 4000h (the including program defines `start`), the SCREEN 5
; set-up of the V9938 and the routines that show a Sprite GFX of a Korvane
; export in the sprite planes. Include it first; the program includes the
; exported palettes.asm, sprite_patterns.asm and sprite_gfx.asm after its code.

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

; SCREEN 5 (Graphic 4, 212 lines, sprite mode 2) with the display off, every
; byte of VRAM page 0 colour 0 (which also clears the sprite tables),
; palette_1 loaded and the 64 patterns in the sprite pattern table.
setup_screen5:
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
    jp write_vram

; HL = a Sprite GFX of sprite_gfx.asm (layer count, then x, y, pattern of
; each layer): every layer in its own plane (plane = layer index, so layer 0
; is in front), at most PLANES of them, and the plane list ended after them.
show_layers:
    ld a, (hl)
    inc hl
    cp PLANES + 1
    jr c, layer_count_ok
    ld a, PLANES
layer_count_ok:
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
    jr z, colour_planes_done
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
colour_planes_done:

    ; Attribute table: Y, X, pattern number, unused byte. The V9938 draws a
    ; sprite from the line below its Y, so Y is the layer's y minus 1.
    ld hl, SPR_ATTRIBUTES
    call set_vram_write
    pop bc
    pop hl
    ld c, b
    ld a, b
    or a
    jr z, attribute_planes_done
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
attribute_planes_done:
    ld a, c
    cp PLANES
    ret nc
    ld a, END_OF_PLANES_Y       ; the planes after these stay hidden
    out (VDP_DATA), a
    ret

; Display on: R#1 = BL, 16x16 sprites.
display_on:
    ld a, 42h
    out (VDP_CTRL), a
    ld a, 80h | 1
    out (VDP_CTRL), a
    ret

; Writes the marker "KRVN" to RAM at C000h, for the test script to see that
; the screen is set up, and loops forever.
ready_forever:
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
