# openMSX start-up script of the emulator test: runs the machine at full
# speed until the test ROM has set up the screen (it writes "KRVN" to RAM at
# C000h), then renders a few frames at normal speed (openMSX renders no
# frames while unthrottled) and saves a raw screenshot (no scaling, no
# scanlines) to $env(KORVANE_SCREENSHOT). Exits with 0 when saved, 1 when the
# ROM did not get there within 30 emulated seconds.

set throttle off
set mute on
# Gamma 1 makes openMSX show the 3-bit levels as level * 255 / 7.
set gamma 1.0
set brightness 0.0
set contrast 0.0
set color_matrix {{1 0 0} {0 1 0} {0 0 1}}

proc korvane_ready {} {
    foreach address {0xc000 0xc001 0xc002 0xc003} byte {75 82 86 78} {
        if {[peek $address] != $byte} { return 0 }
    }
    return 1
}

proc korvane_wait {} {
    if {[korvane_ready]} {
        set ::throttle on
        # Twelve frames at normal speed: even with frames skipped, some are
        # drawn whole after the ROM finished.
        after time 0.2 korvane_shoot
    } elseif {[machine_info time] > 30} {
        puts stderr "the test ROM did not set up the screen within 30 emulated seconds (pc [format %04X [reg pc]])"
        exit 1
    } else {
        after time 0.1 korvane_wait
    }
}

proc korvane_shoot {} {
    screenshot -raw $::env(KORVANE_SCREENSHOT)
    exit 0
}

after time 0.1 korvane_wait
