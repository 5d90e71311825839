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
; Assemble with: pasmo --equ GFX_NUMBER=1 -I TESTS_EMULATOR_DIR -I EXPORT_DIR sprite_test.asm sprite_test.rom

    include "screen5_rom.asm"

start:
    di
    ld sp, 0F000h
    call setup_screen5
    ld hl, (sprite_gfx_table + 2 * (GFX_NUMBER - 1))
    call show_layers
    call display_on
    jp ready_forever

    include "palettes.asm"
    include "sprite_patterns.asm"
    include "sprite_gfx.asm"

    ds 8000h - $, 0FFh
