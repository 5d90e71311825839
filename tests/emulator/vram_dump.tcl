# openMSX start-up script of the ZX0 test: runs at full speed until the test
# ROM writes "KRVN" to RAM at C000h, then saves the first 64 KB of VRAM to
# $env(KORVANE_VRAM_DUMP) and exits with 0; exits with 1 when the ROM did not
# get there within 30 emulated seconds.

set throttle off
set mute on

proc korvane_ready {} {
    foreach address {0xc000 0xc001 0xc002 0xc003} byte {75 82 86 78} {
        if {[peek $address] != $byte} { return 0 }
    }
    return 1
}

proc korvane_wait {} {
    if {[korvane_ready]} {
        set file [open $::env(KORVANE_VRAM_DUMP) w]
        fconfigure $file -translation binary
        puts -nonewline $file [debug read_block VRAM 0 0x10000]
        close $file
        exit 0
    } elseif {[machine_info time] > 30} {
        puts stderr "the test ROM did not finish within 30 emulated seconds (pc [format %04X [reg pc]])"
        exit 1
    } else {
        after time 0.1 korvane_wait
    }
}

after time 0.1 korvane_wait
