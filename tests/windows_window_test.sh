#!/bin/sh
# vgaview.exe's window under wine on an X server of the test's own, keys
# from xdotool (XTEST, the window focused): the sample drawn at 4:3 (a
# screenshot of the window, sampled at each pixel's middle, is the
# capture), the icon the Linux window's, Ctrl+F5's screenshots, a key ends
# it with 0, Alt+Enter fills the screen, a click is Enter, a failure's
# report stays on the held screen until a key, Ctrl+Break is the break key,
# closing the window at the key wait ends it with 0, while it draws 255.
#   sh windows_window_test.sh VGAVIEW_EXE SAMPLE PREFIX
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sample=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
for tool in Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
. "$(dirname "$0")/support/script_helpers.sh"
. "$(dirname "$0")/support/wine_helpers.sh"
make_work_folder
start_x_server 1280x1024x24
start_wine "$3"
cd "$work" || exit 1

# start NAME PICTURE [TITLE]: vgaview.exe in a window showing PICTURE, its
# captures in NAME/; $window its X window once shown with TITLE (by default
# the picture's), and focused.
start() {
    mkdir "$1"
    wine "$exe" --display=window --capture="$1" "$2" </dev/null >"$1.out" 2>"$1.err" &
    viewer=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "${3:-^$(basename "$2") - vgaview\$}" |
        head -n 1)
    [ -n "$window" ] || { fail "$1: no window"; return 1; }
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
    # Without a window manager keys go to the window under the pointer too.
    xdotool mousemove --window "$window" 10 10
}
# ended STATUS NAME: the viewer has ended, with STATUS.
ended() {
    wait_for 100 sh -c "! kill -0 $viewer" || { fail "$2: still running"; kill "$viewer"; }
    wait "$viewer"
    status=$?
    viewer=""
    [ "$status" -eq "$1" ] || fail "$2: ended with $status, not $1 ($(cat "$2.err"))"
}
# The window's 4:3 area, as "WIDTHxHEIGHT+X+Y" on the screen: the client
# area of a window as large as it, at the bottom of wine's own frame, whose
# sides and bottom are the same width.
picture_area() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(((WIDTH - $1) / 2))
    echo "${1}x${2}+$((X + border))+$((Y + HEIGHT - border - $2))"
}
# shown NAME AREA REFERENCE: the screen's AREA, sampled at the middle of
# each of the 320 x 200 pixels, is REFERENCE's picture.
shown() {
    import -window root "$1-screen.png"
    convert "$1-screen.png" -crop "$2" +repage -define sample:offset=50 -sample '320x200!' \
        "$1-sampled.png"
    differ=$(compare -metric AE "$1-sampled.png" "$3" null: 2>&1)
    [ "$differ" = 0 ] || fail "$1: $differ of the 64,000 pixels differ from the capture"
}

# The sample at 4:3, a key its end.
cp "$sample" train.tga
start sample train.tga && {
    wait_for 100 test -s sample/wait.png || fail "sample: no key wait"
    sleep 0.3 # a frame of the window's pace
    shown sample "$(picture_area 960 720)" sample/wait.png
    if command -v xprop >/dev/null; then
        xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "sample: no icon"
    fi
    # Ctrl+F5: the screen as the capture is, and at 4:3, into the capture folder.
    xdotool key ctrl+F5
    wait_for 100 test -s sample/vgaview-0001-4x3.png || fail "sample: no screenshot"
    cmp -s sample/vgaview-0001.png sample/wait.png || fail "sample: the screenshot is not the capture"
    [ "$(identify -format %wx%h sample/vgaview-0001-4x3.png 2>/dev/null)" = 1600x1200 ] ||
        fail "sample: the 4:3 screenshot is not 1600 x 1200"
    xdotool key space
    ended 0 sample
}

# Alt+Enter: the whole screen, the picture at its largest 4:3 area.
start full train.tga && {
    wait_for 100 test -s full/wait.png
    xdotool key alt+Return
    wait_for 50 sh -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: 1280x1024'" ||
        fail "full: Alt+Enter did not fill the screen: $(xdotool getwindowgeometry "$window")"
    sleep 0.3
    import -window root full-screen.png
    convert full-screen.png -crop 1280x960+0+32 +repage -define sample:offset=50 \
        -sample '320x200!' full-sampled.png
    differ=$(compare -metric AE full-sampled.png full/wait.png null: 2>&1)
    [ "$differ" = 0 ] || fail "full: $differ of the 64,000 pixels differ from the capture"
    xdotool mousemove 640 512 click 1 # a click is Enter
    ended 0 full
}

# A failure: the report stays on the screen, held until a key.
head -c 30000 "$sample" >short.tga
start short short.tga '^vgaview: ended with status 100 ' && {
    wait_for 100 test -s short/exit.png || fail "short: no capture at the end"
    sleep 1
    kill -0 "$viewer" 2>/dev/null || fail "short: the held screen was not held"
    shown short "$(picture_area 960 720)" short/exit.png
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key space
    ended 100 short
    grep -q "Runtime error 100" short.out || fail "short: no report on standard output"
}

# The break key, Ctrl+Break: ^C on the text screen, status 255.
start break train.tga && {
    wait_for 100 test -s break/wait.png
    xdotool key ctrl+Pause
    ended 255 break
    [ "$(cat break/text.txt 2>/dev/null)" = "^C" ] || fail "break: the text screen is not ^C"
}

# Closed at the key wait: the wait ends as with a key.
start closed train.tga && {
    wait_for 100 test -s closed/wait.png
    xdotool key alt+F4
    ended 0 closed
}

# Closed while the program draws (its train.tga a FIFO that pauses after 50
# rows): the run ends as interrupted, 255, with no report and no ^C.
mkfifo slow.tga
{ head -c $((18 + 50 * 960)) "$sample"; sleep 2; tail -c +$((18 + 50 * 960 + 1)) "$sample"; } \
    >slow.tga &
writer=$!
start drawing slow.tga && {
    xdotool key alt+F4
    ended 255 drawing
    [ ! -s drawing.out ] || fail "drawing: a report: $(cat drawing.out)"
    [ -s drawing/exit.png ] || fail "drawing: not ended in graphics mode"
}
kill "$writer" 2>/dev/null

[ "$failures" -eq 0 ] && echo "vgaview.exe's window under wine: all passed"
