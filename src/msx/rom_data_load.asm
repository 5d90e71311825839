; Both loaders' way to their data block: copied, or unpacked when the ROM
; holds it ZX0-compressed. The loader defines STORED, STORED_AS, STORED_ZX0,
; DATA and DATA_SIZE.

; The data block into RAM at DATA.
load_data:
    ld hl, STORED
    ld de, DATA
    ld a, (STORED_AS)
    cp STORED_ZX0
    jp z, zx0_unpack
    ld bc, DATA_SIZE
    ldir
    ret
