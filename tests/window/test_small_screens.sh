#!/bin/bash
# On laptop screens (1280x720, 1366x768) the window fits the screen, and every
# tool window's title bar is on it, even when the window layout of a larger
# screen placed them beyond its edges or a window first opens beyond them (Animations).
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

for screen in 1280x720 1366x768; do
    width=${screen%x*}
    height=${screen#*x}
    start_xvfb "$screen"
    layout="$XDG_CONFIG_HOME/korvane/imgui.ini"
    mkdir -p "$(dirname "$layout")"
    # Where a 1920x1080 screen left them.
    cat > "$layout" <<'INI'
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
    start_app
    wid=$(wait_for_window) || exit 1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$width" ] && [ $((Y + HEIGHT)) -le "$height" ] \
        || fail "$screen: the window is at $X,$Y, $WIDTH x $HEIGHT"
    for key in F1 F3 F4 F5; do
        xdotool key --window "$wid" "$key"
        sleep 0.3
    done
    sleep 0.5
    "$X11_CLOSE" "$wid"
    wait_for_exit
    [ "$EXIT_CODE" = 0 ] || fail "$screen: exit code $EXIT_CODE"
    for name in "Sprite Editor" "Palettes" "Export to ASM" "Project Properties" "Animations"; do
        read -r x y w h <<< "$(window_rect "$layout" "$name")"
        [ -n "$h" ] || fail "$screen: $name is not in the settings file"
        # The title bar (19 pixels at 100%) inside the window, under the main menu bar.
        [ "$x" -ge 0 ] && [ "$y" -ge 19 ] && [ $((x + w)) -le "$WIDTH" ] && [ $((y + 19)) -le "$HEIGHT" ] \
            || fail "$screen: $name at $x,$y, $w x $h in a $WIDTH x $HEIGHT window"
        [ "$h" -le $((HEIGHT - 19)) ] || fail "$screen: $name is $h high in a $HEIGHT window"
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    rm -rf "$WORK/run" "$XDG_CONFIG_HOME"
done
echo PASS
