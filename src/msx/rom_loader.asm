; Korvane's MSX2 cartridge loader: shows one composite sprite on the V9938.
;
; A 16 KB cartridge ROM at 4000h. The loader sets SCREEN 5 (Graphic 4, 212
; lines, sprite mode 2, 16x16 sprites) through the VDP registers, takes the
; data block the ROM builder placed at DATA into RAM (unpacked when the
; builder stored it as a ZX0 stream), clears the screen and the sprite tables
; to colour 0, loads the palette and copies the pattern, colour and attribute
; tables from the block.
; Colour 0 stays transparent (TP clear), so the screen shows the backdrop
; colour, also taken from DATA. Then it writes "KRVN" to RAM at C000h (a
; test script waits for it) and loops forever with interrupts off.
;
; The ROM builder (rom_builder.cpp) fills the data block; its layout here
; and there must agree.

VDP_DATA:   equ 98h
VDP_CTRL:   equ 99h
VDP_PAL:    equ 9Ah

STORED:         equ 4800h           ; the data block, or its ZX0 stream
STORED_AS:      equ STORED - 1      ; 0FFh: the block as it is; "Z": a ZX0 stream
STORED_ZX0:     equ "Z"
DATA_SIZE:      equ 1698
DATA:           equ 0C100h          ; the data block in RAM
DATA_PALETTE:   equ DATA            ; 16 x 2 bytes for port 9Ah
DATA_BACKDROP:  equ DATA + 32       ; backdrop colour code for R#7
DATA_R1:        equ DATA + 33       ; R#1: BL, sprite size (SI) and magnification (MAG)
DATA_ATTRIBUTES: equ DATA + 34      ; 32 planes x 4 bytes
DATA_COLOURS:   equ DATA + 162      ; 32 planes x 16 line bytes
DATA_PATTERNS:  equ DATA + 674      ; 32 patterns x 32 bytes

SPR_COLOURS:    equ 7400h
SPR_ATTRIBUTES: equ 7600h
SPR_PATTERNS:   equ 7800h
CLEARED_BYTES:  equ 8000h           ; page 0 of SCREEN 5 and the sprite tables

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

    call load_data
    ld a, (DATA_BACKDROP)
    out (VDP_CTRL), a
    ld a, 80h | 7
    out (VDP_CTRL), a

    ; Colour 0 everywhere, which also clears the sprite tables. The loops
    ; below stay slower than the VDP takes bytes (openMSX drops writes that
    ; come too fast).
    ld hl, 0
    call set_vram_write
    ld bc, CLEARED_BYTES
clear_vram:
    xor a
    out (VDP_DATA), a
    dec bc
    ld a, b
    or c
    jr nz, clear_vram

    ; Palette: colour number 0 to R#16, then 16 x 2 bytes to the palette port.
    xor a
    out (VDP_CTRL), a
    ld a, 80h | 16
    out (VDP_CTRL), a
    ld hl, DATA_PALETTE
    ld b, 32
palette_bytes:
    ld a, (hl)
    out (VDP_PAL), a
    inc hl
    djnz palette_bytes

    ld hl, SPR_PATTERNS
    ld de, DATA_PATTERNS
    ld bc, 32 * 32
    call copy_to_vram
    ld hl, SPR_COLOURS
    ld de, DATA_COLOURS
    ld bc, 32 * 16
    call copy_to_vram
    ld hl, SPR_ATTRIBUTES
    ld de, DATA_ATTRIBUTES
    ld bc, 32 * 4
    call copy_to_vram

    ; Display on, with the sprite size and magnification of DATA_R1.
    ld a, (DATA_R1)
    out (VDP_CTRL), a
    ld a, 80h | 1
    out (VDP_CTRL), a

    ld hl, ready_text
    ld de, READY_MARK
    ld bc, 4
    ldir
forever:
    jr forever

    include "rom_data_load.asm"

; HL = VRAM address (below 10000h), DE = source, BC = byte count.
copy_to_vram:
    call set_vram_write
    ex de, hl
copy_byte:
    ld a, (hl)
    out (VDP_DATA), a
    inc hl
    dec bc
    ld a, b
    or c
    jr nz, copy_byte
    ret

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
    db 08h, 80h | 8             ; 64 KB VRAM, colour 0 transparent, sprites on
    db 80h, 80h | 9             ; 212 lines, 60 Hz
    db 00h, 80h | 10
    db 00h, 80h | 14
    db 00h, 80h | 15            ; status register 0
    db 00h, 80h | 18            ; no display adjust
    db 00h, 80h | 23            ; no vertical scroll
vdp_setup_end:

    include "zx0_unpack.asm"
