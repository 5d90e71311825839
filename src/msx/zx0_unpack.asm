; ZX0 decompressor (the version 2 format, forward), included by the ROM
; loaders and the tests' ROMs.
;
; zx0_unpack: HL = the ZX0 stream, DE = where the bytes go (RAM). Returns
; with HL past the stream and DE past the last byte written. Changes AF,
; BC, DE, HL and IX; takes 4 bytes of stack beyond its own return address.
;
; A holds the bits not yet read, followed by a single 1 (so A becomes 0
; when the byte is used up); IX holds the last offset, negated.

zx0_unpack:
    ld ix, -1                   ; the last offset starts as 1
    ld a, 80h                   ; no bits yet

zx0_literals:
    call zx0_gamma
    ldir
    call zx0_bit                ; then a copy: 0 from the last offset, 1 from a new one
    jr c, zx0_new_offset
    call zx0_gamma
    call zx0_copy
    call zx0_bit                ; then 0 literals, 1 a copy from a new offset
    jr nc, zx0_literals

zx0_new_offset:
    ; The offset's high part, an Elias gamma code with its digits inverted;
    ; 256 ends the stream.
    ld bc, 1
zx0_high_digit:
    call zx0_bit
    jr c, zx0_high_done
    call zx0_bit
    ccf
    rl c
    rl b
    jr zx0_high_digit
zx0_high_done:
    dec b
    ret z
    ; -offset = (low byte >> 1) - 128 * high, with the low byte's bit 0 the
    ; first bit of the length's code.
    push af
    xor a
    sub c
    ld b, a
    ld c, (hl)
    inc hl
    scf
    rr b
    rr c
    push bc
    pop ix
    ld bc, 1
    jr nc, zx0_longer_copy
    pop af
    jr zx0_new_copy
zx0_longer_copy:
    pop af
    call zx0_gamma_digit        ; the code's first bit, 0, is read already
zx0_new_copy:
    inc bc                      ; a copy from a new offset is at least 2 bytes
    call zx0_copy
    call zx0_bit
    jr c, zx0_new_offset
    jr zx0_literals

; BC = the next interlaced Elias gamma code.
zx0_gamma:
    ld bc, 1
zx0_gamma_stop:
    call zx0_bit
    ret c
zx0_gamma_digit:
    call zx0_bit
    rl c
    rl b
    jr zx0_gamma_stop

; Carry = the next bit of the stream.
zx0_bit:
    add a, a
    ret nz
    ld a, (hl)
    inc hl
    rla
    ret

; BC bytes from IX (negative) bytes back to DE.
zx0_copy:
    push hl
    push ix
    pop hl
    add hl, de
    ldir
    pop hl
    ret
