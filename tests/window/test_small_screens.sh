#!/bin/bash
# On laptop screens (1280x720, 1366x768) the window fits the screen, and every
# tool window's title bar is on it, even when the window layout of a larger
# screen placed them beyond its edges or a window first opens beyond them
# (Animations). At 1920x1080 and 200% every tool window, the Sprite Editor
# first, fits under the menu bar (what is larger scrolls).
source "$(dirname "$0")/common.sh" "$@"

# "Pos=x,y" and "Size=w,h" of window $2 in the settings file $1, as "x y w h".
window_rect() {
    awk -v name="[Window][$2]" '
        $0 == name { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && /^Pos=/ { split(substr($0, 5), p, ",") }
        inside && /^Size=/ { split(substr($0, 6), s, ","); print p[1], p[2], s[1], s[2]; exit }
    ' "$1"
}

# Where a 1920x1080 screen left them.
write_large_layout() {
    mkdir -p "$(dirname "$1")"
    cat > "$1" <<'INI'
[Window][Sprite Editor]
Pos=1100,700
Size=815,730
Collapsed=0

[Window][Palettes]
Pos=1400,300
Size=515,460
Collapsed=0

[Window][Export to ASM]
Pos=1540,900
Size=372,147
Collapsed=0

[Window][Project Properties]
Pos=1650,950
Size=260,105
Collapsed=0
INI
}

# Runs the program on a screen of $1 at interface scale $2 (percent), opens
# every tool window and checks where the layout file kept them; a title bar and
# the menu bar are 19 pixels high at 100%.
check_screen() {
    local screen=$1 scale=$2 width=${1%x*} height=${1#*x}
    local bar=$((19 * scale / 100))
    start_xvfb "$screen"
    local layout="$XDG_CONFIG_HOME/korvane/imgui.ini"
    mkdir -p "$XDG_CONFIG_HOME/korvane"
    echo "ui.scale=$scale" > "$XDG_CONFIG_HOME/korvane/settings.conf"
    [ "$scale" = 100 ] && write_large_layout "$layout"
    start_app
    wid=$(wait_for_window) || exit 1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$width" ] && [ $((Y + HEIGHT)) -le "$height" ] \
        || fail "$screen: the window is at $X,$Y, $WIDTH x $HEIGHT"
    for key in F1 F3 F4 F5; do
        act xdotool key --window "$wid" "$key" || fail "$screen: no frames after $key"
    done
    wait_for_rest 0.5 || fail "$screen: the windows did not settle"
    "$X11_CLOSE" "$wid"
    wait_for_exit
    [ "$EXIT_CODE" = 0 ] || fail "$screen: exit code $EXIT_CODE"
    grep -qx "ui.scale=$scale" "$XDG_CONFIG_HOME/korvane/settings.conf" || fail "$screen: the scale was not kept"
    for name in "Sprite Editor" "Palettes" "Export to ASM" "Project Properties" "Animations"; do
        read -r x y w h <<< "$(window_rect "$layout" "$name")"
        [ -n "$h" ] || fail "$screen at $scale%: $name is not in the settings file"
        [ "$x" -ge 0 ] && [ "$y" -ge "$bar" ] && [ $((x + w)) -le "$WIDTH" ] && [ $((y + bar)) -le "$HEIGHT" ] \
            || fail "$screen at $scale%: $name at $x,$y, $w x $h in a $WIDTH x $HEIGHT window"
        [ "$h" -le $((HEIGHT - bar)) ] || fail "$screen at $scale%: $name is $h high in a $HEIGHT window"
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    rm -rf "$WORK/run" "$XDG_CONFIG_HOME"
}

check_screen 1280x720 100
check_screen 1366x768 100
check_screen 1920x1080 200
echo PASS
