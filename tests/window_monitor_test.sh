#!/bin/sh
# The window, for real: an Xvfb server of its own, real key events from
# xdotool (XTEST), screenshots of the window by ImageMagick's import. Run
# as it is, Xlib's window; with SDL_VIDEODRIVER set, SDL's.
# The picture file is one colour, (R, G, B) = (200, 100, 50), so the lower
# band is DAC (54, 27, 0) = (219, 109, 0) and the brightened upper band
# (264 -> 255, 164, 114) is DAC (63, 45, 21) = (255, 182, 85).
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
close_window=${2:-}
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
convert=/usr/bin/convert
lower="219,109,0"
upper="255,182,85"
black="0,0,0"
report_colour="0,109,255"

one_colour_picture "$work/train.tga"
manager="" # the window manager, while one runs

start_x_server
depth=24
echo "Xvfb on $DISPLAY"

# The colour at (x, y) of a screenshot, as r,g,b.
pixel() {
    "$convert" "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}
size() { "$convert" "$1" -format "%w %h" info:; }
shot() { import -window "$window" "$work/shot.png"; }
# Whether the screenshot shows, at each x,y given, the colour given.
shows() {
    shot || return 1
    while [ $# -ge 3 ]; do
        [ "$(pixel "$work/shot.png" "$1" "$2")" = "$3" ] || return 1
        shift 3
    done
}
# The same, each channel within 12 levels.
shows_near() {
    shot || return 1
    while [ $# -ge 3 ]; do
        echo "$(pixel "$work/shot.png" "$1" "$2") $3" | awk -F'[ ,]' '{
            for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -12 || d > 12) exit 1 } }' ||
            return 1
        shift 3
    done
}

# A viewer that failed to start is ended: left running, its window (still
# named as the next one, never shown) was what the next cases' search found first.
give_up_viewer() {
    fail "$1"
    kill -9 "$viewer" 2>/dev/null
    wait "$viewer" 2>/dev/null
    viewer=""
    return 1
}
# The map state of each window of the picture: what a start that hangs waits for.
vgaview_windows() {
    xdotool search --name ' - vgaview$' 2>/dev/null | while read -r each; do
        printf '%s %s; ' "$each" "$(xwininfo -id "$each" 2>&1 | sed -n 's/.*Map State: //p')"
    done
}
# Starts vgaview in the window, folder $1 for its captures; finds its window.
start_viewer() {
    mkdir -p "$1"
    (cd "$work" && VGAVIEW_DISPLAY=window VGAVIEW_CAPTURE="$1" exec "$vgaview") \
        >"$work/out.txt" 2>"$work/err.txt" &
    viewer=$!
    window=""
    # 30 s: beside a loaded machine SDL under the window manager took more than 10.
    wait_for 300 test -s "$1/wait.png" ||
        { give_up_viewer "no key wait: $(cat "$work/err.txt") (windows: $(vgaview_windows))"; return 1; }
    window=$(timeout 10 xdotool search --name '^train\.tga - vgaview$' | head -n 1)
    [ -n "$window" ] || { give_up_viewer "no window named train.tga - vgaview"; return 1; }
    # Under a window manager, framed first: openbox names itself on the root
    # (_NET_SUPPORTING_WM_CHECK) before it takes the windows over, so a
    # window mapped meanwhile is shown at once, then reparented into its
    # frame, and not viewable for a moment, where focus failed (BadMatch).
    if [ -n "$manager" ]; then
        wait_for 300 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ' = '" ||
            fail "the window manager did not frame the window"
    fi
    # Shown, not only made: a window manager maps it in its own time, and
    # focus on a window not yet shown fails (BadMatch).
    wait_for 300 sh -c "xwininfo -id $window | grep -q 'Map State: IsViewable'" ||
        fail "the window is not shown: $(xwininfo -id "$window" | grep 'Map State')"
    if [ -n "${SDL_VIDEODRIVER:-}" ]; then
        grep -q libSDL2 "/proc/$viewer/maps" || fail "SDL_VIDEODRIVER=$SDL_VIDEODRIVER: SDL not loaded"
    elif [ "$depth" = 24 ] && grep -q libSDL2 "/proc/$viewer/maps"; then
        fail "a window on an X server loaded SDL"
    fi
    timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}
# Waits for vgaview to end; its status in $status.
finish_viewer() {
    wait_for 100 sh -c "! kill -0 $viewer" || { fail "vgaview did not end"; kill -9 "$viewer"; }
    wait "$viewer"
    status=$?
    viewer=""
}

echo "- the picture, 4:3 at 960 x 720, both bands; Space ends it with 0"
if start_viewer "$work/run1"; then
    shot
    [ "$(size "$work/shot.png")" = "960 720" ] || fail "window is $(size "$work/shot.png"), not 960 720"
    # Screen row 98 (upper) ends at 99 * 3.6 = 356.4, row 99 (lower) starts there.
    wait_for 50 shows 10 10 "$upper" 480 340 "$upper" 950 350 "$upper" \
        10 370 "$lower" 480 600 "$lower" 950 710 "$lower" ||
        fail "bands: $(pixel "$work/shot.png" 480 340) / $(pixel "$work/shot.png" 480 600)"
    # Resized, the picture stays 4:3, centred between bars of DAC entry 0:
    # both sides changed, then the height alone, then the width alone.
    # 1000 x 500 holds a 667 x 500 picture from x = 166 to 833; 1000 x 720
    # one of 960 x 720 from x = 20 to 979; 1200 x 720 from x = 120 to 1079.
    for resize in "1000 500: 160 125 $black 172 125 $upper 827 375 $lower 839 375 $black 500 2 $upper 500 497 $lower" \
        "1000 720: 10 360 $black 30 10 $upper 970 710 $lower 990 360 $black" \
        "1200 720: 110 360 $black 130 10 $upper 1070 710 $lower 1090 360 $black"; do
        # shellcheck disable=SC2086 # the row's fields
        set -- ${resize%%:*} ${resize#*:}
        timeout 10 xdotool windowsize --sync "$window" "$1" "$2"
        shift 2
        wait_for 50 shows "$@" ||
            fail "resized to ${resize%%:*}: is $(size "$work/shot.png"): $(pixel "$work/shot.png" "$1" "$2")" \
                "$(pixel "$work/shot.png" "$4" "$5") $(pixel "$work/shot.png" "$7" "$8")" \
                "$(pixel "$work/shot.png" "${10}" "${11}")"
    done
    # The package's icon (drawn by the build beside vgaview), 64 x 64, as
    # EWMH's _NET_WM_ICON: width, height, then 0xAARRGGBB a pixel.
    icon=$(dirname "$vgaview")/icons/64x64/vgaview.png
    xprop -id "$window" -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON | sed 's/.* = //' | tr -d ' ' |
        tr ',' '\n' >"$work/icon.txt"
    [ "$(head -n 2 "$work/icon.txt" | tr '\n' ' ')" = "64 64 " ] ||
        fail "icon: $(head -c 80 "$work/icon.txt")"
    for xy in "0 0" "32 40" "63 63"; do
        # shellcheck disable=SC2086 # x and y
        set -- $xy
        got=$(sed -n "$((3 + $2 * 64 + $1))p" "$work/icon.txt" |
            awk '{ v = $1 - 4278190080; printf "%d,%d,%d", int(v / 65536), int(v / 256) % 256, v % 256 }')
        [ "$got" = "$(pixel "$icon" "$1" "$2")" ] || fail "icon at $1,$2: $got, not $(pixel "$icon" "$1" "$2")"
    done
    timeout 10 xdotool key space
    finish_viewer
    [ "$status" -eq 0 ] || fail "Space: status $status, not 0"
    [ "$(cat "$work/run1/text.txt" 2>/dev/null)" = "" ] || fail "text screen not empty"
fi

echo "- Ctrl+F5 saves two screenshots and stays the machine's; Ctrl+Pause gives 255"
if start_viewer "$work/run2"; then
    timeout 10 xdotool key ctrl+F5
    # The raw one is written first; the 4:3 one is whole once it reads as a picture.
    wait_for 100 sh -c "[ \"\$($convert '$work/run2/vgaview-0001-4x3.png' -format '%w %h' info:)\" = '1600 1200' ]" ||
        fail "no 1600 x 1200 screenshot"
    [ "$(size "$work/run2/vgaview-0001.png")" = "320 200" ] || fail "raw screenshot size"
    # Each pixel 5 x 6: screen row 98 is lines 588-593, row 99 starts at 594.
    for check in "0 593 $upper" "1599 594 $lower" "800 0 $upper" "800 1199 $lower"; do
        # shellcheck disable=SC2086 # the row's fields
        set -- $check
        got=$(pixel "$work/run2/vgaview-0001-4x3.png" "$1" "$2")
        [ "$got" = "$3" ] || fail "4:3 screenshot at $1,$2: $got, not $3"
    done
    [ "$(pixel "$work/run2/vgaview-0001.png" 0 98)" = "$upper" ] || fail "raw screenshot row 98"
    [ "$(pixel "$work/run2/vgaview-0001.png" 0 99)" = "$lower" ] || fail "raw screenshot row 99"
    # Had Ctrl+F5 reached the program, its key wait would have ended with 0.
    timeout 10 xdotool key ctrl+Pause
    finish_viewer
    [ "$status" -eq 255 ] || fail "Ctrl+Pause: status $status, not 255"
    [ "$(cat "$work/run2/text.txt" 2>/dev/null)" = "^C" ] || fail "no ^C on the text screen"
fi

# The title names the picture; a control character in its name is quoted,
# as in the messages, and reaches no title raw.
echo "- the title is the picture's name and vgaview, its control characters quoted"
evil=$(printf 'evil\033[31mRED.tga')
cp "$work/train.tga" "$work/$evil"
mkdir -p "$work/titled"
(cd "$work" && exec "$vgaview" --display=window --capture="$work/titled" "$evil") \
    >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
if wait_for 300 test -s "$work/titled/wait.png"; then
    window=$(timeout 10 xdotool search --name 'RED\.tga' | head -n 1)
    expected="'evil'\$'\\033''[31mRED.tga' - vgaview"
    for property in WM_NAME _NET_WM_NAME; do
        # xprop writes the value in C's quotes: \\ for each backslash.
        got=$(xprop -id "$window" "$property" | sed 's/^[^=]*= "//; s/"$//; s/\\\\/\\/g')
        [ "$got" = "$expected" ] || fail "$property is $got, not $expected"
    done
    xprop -id "$window" WM_NAME _NET_WM_NAME | grep -q "$(printf '\033')" && fail "a raw ESC in the title"
    timeout 10 xdotool windowfocus --sync "$window"
    timeout 10 xdotool key space
else
    fail "titled: no key wait: $(cat "$work/err.txt")"
fi
finish_viewer

# At the key wait the person has seen the picture: closing the window (as a
# window manager asks it to) or a click ends the wait as a key does.
echo "- at the key wait, a click or closing the window ends it as a key: 0"
for ending in click close; do
    [ "$ending" = close ] && [ -z "$close_window" ] && continue
    start_viewer "$work/run3-$ending" || continue
    if [ "$ending" = click ]; then
        timeout 10 xdotool mousemove --window "$window" 480 360 click 1
    else
        "$close_window" "$window" || fail "cannot send the close request"
    fi
    finish_viewer
    [ "$status" -eq 0 ] || fail "$ending at the key wait: status $status, not 0"
    [ "$(cat "$work/run3-$ending/text.txt" 2>/dev/null)" = "" ] ||
        fail "$ending at the key wait: the text screen holds $(cat "$work/run3-$ending/text.txt")"
done

# The picture from a FIFO whose writer stalls after 100 rows: the window goes
# on showing the rows drawn and taking its events while the read waits, and
# closing it then interrupts the run (255, no ^C), with the writer still there.
echo "- a read that waits: the rows so far shown, Ctrl+F5 taken, a close ends the run"
mkdir -p "$work/fifo/capture"
mkfifo "$work/fifo/train.tga"
perl -e '$| = 1; print "\0" x 18, "\x32\x64\xc8" x (320 * 100); sleep 600' >"$work/fifo/train.tga" &
writer=$!
at_end="kill $writer 2>/dev/null"
(cd "$work/fifo" && exec "$vgaview" --display=window --capture="$work/fifo/capture") \
    >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
window=$(timeout 10 xdotool search --sync --name '^train\.tga - vgaview$' | head -n 1)
if [ -z "$window" ]; then
    fail "FIFO: no window: $(cat "$work/err.txt")"
else
    wait_for 300 sh -c "xwininfo -id $window | grep -q 'Map State: IsViewable'"
    # Screen rows 199 to 100 drawn (lower band), the rest not yet (entry 0).
    wait_for 100 shows 480 10 "$black" 480 340 "$black" 480 370 "$lower" 480 700 "$lower" ||
        fail "FIFO: the rows read are not shown: $(pixel "$work/shot.png" 480 340)" \
            "$(pixel "$work/shot.png" 480 370) $(pixel "$work/shot.png" 480 700)"
    timeout 10 xdotool windowfocus --sync "$window" || fail "FIFO: cannot focus the window"
    timeout 10 xdotool key ctrl+F5
    wait_for 100 test -s "$work/fifo/capture/vgaview-0001-4x3.png" || fail "FIFO: no screenshot"
    raw=$work/fifo/capture/vgaview-0001.png
    [ -s "$raw" ] && { [ "$(pixel "$raw" 0 99)" = "$black" ] && [ "$(pixel "$raw" 0 100)" = "$lower" ] ||
        fail "FIFO: screenshot rows 99 / 100: $(pixel "$raw" 0 99) / $(pixel "$raw" 0 100)"; }
    # Resized meanwhile, drawn again: 667 x 500 from x = 166, row 100 at y = 250.
    timeout 10 xdotool windowsize --sync "$window" 1000 500
    wait_for 50 shows 160 490 "$black" 500 240 "$black" 500 260 "$lower" 827 490 "$lower" ||
        fail "FIFO: resized to 1000 x 500: $(size "$work/shot.png"), $(pixel "$work/shot.png" 500 260)"
    if [ -n "$close_window" ]; then
        closed=$(date +%s%N)
        "$close_window" "$window" || fail "cannot send the close request"
        finish_viewer
        echo "  ended $((($(date +%s%N) - closed) / 1000000)) ms after the close"
        [ "$status" -eq 255 ] || fail "FIFO: close while reading: status $status, not 255"
        kill -0 "$writer" 2>/dev/null || fail "FIFO: the writer had gone: not a wait"
        [ ! -e "$work/fifo/capture/text.txt" ] || fail "FIFO: close while reading: back in text mode"
        # The first text row, where the console would write ^C, still blank.
        top=$("$convert" "$work/fifo/capture/exit.png" -crop 320x8+0+0 -format "%[max]" info: 2>&1)
        [ "$top" = 0 ] || fail "FIFO: close while reading: the first text row is not blank ($top)"
    fi
fi
[ -n "$viewer" ] && { kill "$viewer" 2>/dev/null; wait "$viewer" 2>/dev/null; viewer=""; }
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
at_end=""

# A failure in mode 13h keeps the window: it ends, with the program's status,
# at a key or when closed. This is how a test ends such a run without a person.
echo "- after a failure the final screen stays, titled with the status, until a key, the break key, a click or close"
mkdir -p "$work/short"
one_colour_picture "$work/short/train.tga" $((320 * 50))
for ending in key break click close; do
    [ "$ending" = close ] && [ -z "$close_window" ] && continue
    rm -rf "$work/held"
    mkdir -p "$work/held"
    (cd "$work/short" && exec "$vgaview" --display=window --capture="$work/held") \
        >"$work/out.txt" 2>"$work/err.txt" &
    viewer=$!
    wait_for 100 test -s "$work/held/exit.png" || fail "$ending: no end: $(cat "$work/err.txt")"
    window=$(timeout 10 xdotool search --sync --name '^train\.tga - vgaview: ended with status 100 \(press a key or close\)$' | head -n 1)
    [ -n "$window" ] || fail "$ending: no window titled with the status"
    # Rows 150 to 199 drawn (lower band), the rest never reached (entry 0).
    [ -n "$window" ] && { wait_for 50 shows 480 10 "$black" 480 700 "$lower" ||
        fail "$ending: final screen $(pixel "$work/shot.png" 480 10) / $(pixel "$work/shot.png" 480 700)"; }
    # The report on it, as DOS's console draws it: a pixel of its first glyph,
    # in entry 0Fh, which the 3-3-2 palette makes (0, 27, 63).
    # In the window: inside that pixel's 3 x 3.6, clear of the smoothing.
    glyph_pixel=$("$convert" "$work/held/exit.png" -crop 8x8+0+0 +repage txt:- |
        awk -F'[,: ]+' '/#006DFF/ { print 3 * $1 + 1 "," int((36 * $2 + 13) / 10); exit }')
    if [ -z "$glyph_pixel" ]; then
        fail "$ending: no report on the captured screen"
    elif [ -n "$window" ]; then
        gx=${glyph_pixel%,*}
        gy=${glyph_pixel#*,}
        shows "$gx" "$gy" "$report_colour" ||
            fail "$ending: no report in the window: $(pixel "$work/shot.png" "$gx" "$gy") at $gx,$gy"
    fi
    sleep 0.3
    kill -0 "$viewer" 2>/dev/null || fail "$ending: the window did not stay"
    case $ending in
    key | break)
        timeout 10 xdotool windowfocus --sync "$window"
        if [ "$ending" = key ]; then timeout 10 xdotool key space; else timeout 10 xdotool key ctrl+Pause; fi
        ;;
    click) timeout 10 xdotool mousemove --window "$window" 480 360 click 1 ;;
    close) "$close_window" "$window" || fail "cannot send the close request" ;;
    esac
    finish_viewer
    [ "$status" -eq 100 ] || fail "$ending: status $status, not 100"
    [ "$(cat "$work/out.txt")" = "$(printf 'Runtime error 100 at 0001:0083.\r')" ] ||
        fail "$ending: report $(cat "$work/out.txt")"
done

echo "- three pictures: one after the other in the same window, a key between; closed, no more"
# (R, G, B) = (50, 100, 200): the lower band (36, 109, 255), the upper (109, 182, 255).
perl -e 'print "\0" x 18, "\xc8\x64\x32" x 64000' >"$work/blue.tga"
mkdir -p "$work/two"
(cd "$work" && exec "$vgaview" --display=window --capture="$work/two" train.tga blue.tga train.tga) \
    >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
if wait_for 300 test -s "$work/two/1/wait.png"; then
    window=$(timeout 10 xdotool search --name '^train\.tga - vgaview$' | head -n 1)
    wait_for 300 sh -c "xwininfo -id $window | grep -q 'Map State: IsViewable'" ||
        fail "two: the window is not shown"
    timeout 10 xdotool windowfocus --sync "$window" || fail "two: cannot focus the window"
    wait_for 50 shows 480 340 "$upper" 480 600 "$lower" ||
        fail "two: first picture $(pixel "$work/shot.png" 480 340) / $(pixel "$work/shot.png" 480 600)"
    [ -e "$work/two/2" ] && fail "two: the second run began before the first one's key"
    timeout 10 xdotool key space
    wait_for 100 test -s "$work/two/2/wait.png" || fail "two: no second run: $(cat "$work/err.txt")"
    [ "$(xdotool search --name ' - vgaview$' | tr '\n' ' ')" = "$window " ] ||
        fail "two: not the one window: $(vgaview_windows)"
    # Each picture's run titles the window with its own name.
    wait_for 50 sh -c "[ \"\$(xdotool getwindowname $window)\" = 'blue.tga - vgaview' ]" ||
        fail "two: the second run's title is $(xdotool getwindowname "$window")"
    wait_for 50 shows 480 340 "109,182,255" 480 600 "36,109,255" ||
        fail "two: second picture $(pixel "$work/shot.png" 480 340) / $(pixel "$work/shot.png" 480 600)"
    if [ -n "$close_window" ]; then
        "$close_window" "$window" || fail "cannot send the close request"
    else
        timeout 10 xdotool key space
        wait_for 100 test -s "$work/two/3/wait.png" || fail "two: no third run"
        timeout 10 xdotool key space
    fi
    finish_viewer
    [ "$status" -eq 0 ] || fail "two: status $status, not 0"
    [ -e "$work/two/1/text.txt" ] && [ -e "$work/two/2/text.txt" ] || fail "two: a run not ended"
    [ -z "$close_window" ] || [ ! -e "$work/two/3" ] || fail "two: a picture run after the close"
else
    give_up_viewer "two: no key wait: $(cat "$work/err.txt") (windows: $(vgaview_windows))"
fi

# A desktop's window manager reparents the window and maps it in its own
# time, and is who makes it full screen (EWMH) when Alt+Enter asks.
echo "- under a window manager: the picture, and Alt+Enter full screen and back"
XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
    fail "openbox did not start: $(cat "$work/openbox.log")"
if start_viewer "$work/run6"; then
    wait_for 50 shows 480 340 "$upper" 480 600 "$lower" ||
        fail "managed: $(pixel "$work/shot.png" 480 340) / $(pixel "$work/shot.png" 480 600)"
    timeout 10 xdotool key alt+Return
    # The screen's 1280 x 1024 holds a 1280 x 960 picture from y = 32 to 991.
    wait_for 50 shows 640 16 "$black" 640 100 "$upper" 640 900 "$lower" 640 1008 "$black" ||
        fail "full screen is $(size "$work/shot.png"): $(pixel "$work/shot.png" 640 16)" \
            "$(pixel "$work/shot.png" 640 100) $(pixel "$work/shot.png" 640 900)"
    timeout 10 xdotool key alt+Return
    wait_for 50 sh -c "[ \"\$(xdotool getwindowgeometry '$window' | sed -n 's/.*Geometry: //p')\" = 960x720 ]" ||
        fail "back from full screen: $(xdotool getwindowgeometry "$window")"
    timeout 10 xdotool key space
    finish_viewer
    [ "$status" -eq 0 ] || fail "managed: status $status, not 0"
fi
# Alt+F4, the window manager's close (its WM_DELETE_WINDOW; openbox grabs the
# key, so vgaview never sees it as one), at the key wait.
echo "- under a window manager: Alt+F4 at the key wait ends it as a key: 0"
if start_viewer "$work/run6-close"; then
    timeout 10 xdotool key alt+F4
    finish_viewer
    [ "$status" -eq 0 ] || fail "Alt+F4: status $status, not 0"
    [ "$(cat "$work/run6-close/text.txt" 2>/dev/null)" = "" ] || fail "Alt+F4: ^C on the text screen"
fi
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
manager=""

echo "- SIGINT while the X server does not answer ends it with 255 at once"
if start_viewer "$work/run4"; then
    kill -STOP "$xvfb"
    kill -INT "$viewer"
    wait_for 50 sh -c "! kill -0 $viewer" || fail "SIGINT with the server stopped: still running"
    kill -CONT "$xvfb"
    finish_viewer
    [ "$status" -eq 255 ] || fail "SIGINT with the server stopped: status $status, not 255"
    [ -s "$work/run4/exit.png" ] || fail "SIGINT with the server stopped: no exit.png"
fi

# Last: the server is gone after it.
echo "- the X server going away is as the window closed: ^C, 255, one line"
if start_viewer "$work/run5"; then
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    finish_viewer
    [ "$status" -eq 255 ] || fail "server gone: status $status, not 255: $(cat "$work/err.txt")"
    [ "$(cat "$work/run5/text.txt" 2>/dev/null)" = "^C" ] || fail "server gone: no ^C on the text screen"
    [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "server gone: not one line: $(cat "$work/err.txt")"
    grep -q "X server" "$work/err.txt" || fail "server gone: no clear line: $(cat "$work/err.txt")"
fi

# Xlib's window draws 32-bit pixels; on a server with other ones, SDL's.
echo "- an X server of 16-bit colour gets SDL's window, which shows the picture"
start_x_server 1280x1024x16
depth=16
if start_viewer "$work/run7"; then
    grep -q libSDL2 "/proc/$viewer/maps" || fail "16-bit: SDL not loaded"
    # 16-bit colour keeps 5 or 6 bits a channel: near the bands' colours.
    wait_for 50 shows_near 480 340 "$upper" 480 600 "$lower" ||
        fail "16-bit: $(pixel "$work/shot.png" 480 340) / $(pixel "$work/shot.png" 480 600)"
    timeout 10 xdotool key space
    finish_viewer
    [ "$status" -eq 0 ] || fail "16-bit: status $status, not 0"
fi

[ "$failures" -eq 0 ] && echo "window: all passed"
[ "$failures" -eq 0 ]
