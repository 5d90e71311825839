# openMSX start-up script of the live-link test: runs the machine at full
# speed until the test ROM has set up the screen ("KRVN" in RAM at C000h),
# then goes on at normal speed with a few frames drawn and writes
# $env(KORVANE_READY); the test then drives it through its control socket.

set throttle off
set mute on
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
        after time 0.2 korvane_mark
    } elseif {[machine_info time] > 30} {
        puts stderr "the test ROM did not set up the screen within 30 emulated seconds"
        exit 1
    } else {
        after time 0.1 korvane_wait
    }
}

proc korvane_mark {} {
    set f [open $::env(KORVANE_READY) w]
    puts $f ready
    close $f
}

after time 0.1 korvane_wait
