; The emulator test of the ZX0 decompressor: unpacks each block of
; blocks.inc (written by zx0_fixture) into RAM and copies it to its VRAM
; address, then writes "KRVN" to RAM at C000h for the test script.

VDP_DATA:   equ 98h
VDP_CTRL:   equ 99h

BUFFER:     equ 0C100h          ; room for 8 KB
CURSOR:     equ 0C080h          ; the next row of the table
SIZE:       equ 0C082h
READY_MARK: equ 0C000h

    org 4000h
    db "AB"
    dw start
    dw 0, 0, 0
    ds 6, 0

start:
    di
    ld sp, 0F000h
    in a, (VDP_CTRL)
    ld a, 08h                   ; 64 KB of VRAM
    out (VDP_CTRL), a
    ld a, 80h | 8
    out (VDP_CTRL), a

    ld hl, blocks
    ld (CURSOR), hl
next_block:
    ld hl, (CURSOR)
    ld e, (hl)
    inc hl
    ld d, (hl)
    inc hl
    ld a, d
    or e
    jr z, all_done
    ld c, (hl)
    inc hl
    ld b, (hl)
    inc hl
    ld (SIZE), bc
    ld c, (hl)
    inc hl
    ld b, (hl)
    inc hl
    ld (CURSOR), hl
    push bc                     ; the VRAM address
    ex de, hl
    ld de, BUFFER
    call zx0_unpack
    pop hl
    call set_vram_write
    ld hl, BUFFER
    ld bc, (SIZE)
copy_byte:
    ld a, (hl)
    out (VDP_DATA), a
    inc hl
    dec bc
    ld a, b
    or c
    jr nz, copy_byte
    jr next_block

all_done:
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

ready_text:
    db "KRVN"

    include "zx0_unpack.asm"
    include "blocks.inc"
