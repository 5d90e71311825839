; Korvane's MSX1 cartridge loader: shows one composite sprite on the TMS9918
; in sprite mode 1.
;
; A 16 KB cartridge ROM at 4000h. The loader sets SCREEN 2 (Graphic 2, 192
; lines) through the VDP registers, takes the data block the ROM builder
; placed at STORED into RAM at DATA (unpacked when it is a ZX0 stream), clears
; the 16 KB of VRAM (the screen then shows the backdrop colour, taken from
; DATA), copies the sprite patterns and the attribute table (each plane's
; colour in its fourth byte) and turns the display on with the sprite size and
; magnification of DATA_R1. Then it writes "KRVN" to RAM at C000h (a test
; script waits for it) and loops forever with interrupts off.
;
; The data block is laid out as for the MSX2 loader (rom_loader.asm); the
; palette and colour table parts are not used. The ROM builder
; (rom_builder.cpp) fills it; its layout here and there must agree.

VDP_DATA:   equ 98h
VDP_CTRL:   equ 99h

STORED:         equ 4800h           ; the data block, or its ZX0 stream
STORED_AS:      equ STORED - 1      ; 0FFh: the block as it is; "Z": a ZX0 stream
STORED_ZX0:     equ "Z"
DATA_SIZE:      equ 1698
DATA:           equ 0C100h          ; the data block in RAM
DATA_BACKDROP:  equ DATA + 32       ; backdrop colour code for R#7
DATA_R1:        equ DATA + 33       ; R#1: 16K, BL, sprite size (SI) and magnification (MAG)
DATA_ATTRIBUTES: equ DATA + 34      ; 32 planes x 4 bytes
DATA_PATTERNS:  equ DATA + 674      ; 32 patterns x 32 bytes

SPR_ATTRIBUTES: equ 1B00h
SPR_PATTERNS:   equ 3800h
VRAM_BYTES:     equ 4000h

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

    ; Zero everywhere: no pattern pixel set, transparent colours, and the
    ; sprite tables cleared. The loops stay slower than the VDP takes bytes.
    ld hl, 0
    call set_vram_write
    ld bc, VRAM_BYTES
clear_vram:
    xor a
    out (VDP_DATA), a
    dec bc
    ld a, b
    or c
    jr nz, clear_vram

    ld hl, SPR_PATTERNS
    ld de, DATA_PATTERNS
    ld bc, 32 * 32
    call copy_to_vram
    ld hl, SPR_ATTRIBUTES
    ld de, DATA_ATTRIBUTES
    ld bc, 32 * 4
    call copy_to_vram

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

; HL = VRAM address, DE = source, BC = byte count.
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

; HL = VRAM address (below 4000h), set for writing.
set_vram_write:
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
    db 82h, 80h | 1             ; 16K, display off while the tables are written
    db 02h, 80h | 0             ; Graphic 2 (M3)
    db 06h, 80h | 2             ; pattern name table at 1800h
    db 0FFh, 80h | 3            ; colour table at 2000h
    db 03h, 80h | 4             ; pattern generator table at 0000h
    db 36h, 80h | 5             ; sprite attributes at 1B00h
    db 07h, 80h | 6             ; sprite pattern table at 3800h
vdp_setup_end:

    include "zx0_unpack.asm"
