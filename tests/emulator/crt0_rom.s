; Start-up code of the emulator test's C program: the header of a 16 KB
; cartridge ROM at 4000h, then a call of main with interrupts off. The
; program has no initialised variables, so nothing is copied to RAM.
    .module crt0_rom
    .globl _main

    .area _HEADER (ABS)
    .org 0x4000
    .db 0x41, 0x42              ; "AB"
    .dw init
    .dw 0, 0, 0
    .db 0, 0, 0, 0, 0, 0

    .area _CODE
init:
    di
    call _main
forever:
    jr forever

    ; The areas SDCC's code may use, in the order they are placed.
    .area _INITIALIZER
    .area _GSINIT
    .area _GSFINAL
    .area _DATA
    .area _INITIALIZED
    .area _BSEG
    .area _BSS
    .area _HEAP
