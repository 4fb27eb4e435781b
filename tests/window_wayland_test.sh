#!/bin/sh
# SDL's window on a Wayland compositor alone, as on a desktop without
# XWayland: weston nested in an Xvfb server of the script's own (its x11
# backend), vgaview given WAYLAND_DISPLAY and no DISPLAY. The compositor's
# output, photographed from the X server, must show the picture's two bands
# (and a title bar where libdecor has a plugin to draw it); Space, typed into
# the compositor, ends the run with 0; no library writes a word on the way.
# The picture file is one colour: the lower band is (219, 109, 0), the
# brightened upper band (255, 182, 85) (see window_monitor_test.sh).
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
command -v weston >/dev/null || { echo "SKIP: no weston (the Wayland compositor)"; exit 77; }
make_work_folder
one_colour_picture "$work/train.tga"
start_x_server

start_nested_weston --width=1200 --height=960 ||
    { echo "weston did not start, or its window took no keyboard"; cat "$work/weston.log"; exit 1; }

# How many pixels of colour $2 (r,g,b) the screenshot $1 holds.
pixels_of() {
    /usr/bin/convert "$1" -depth 8 -format %c histogram:info:- |
        awk -v colour="($2)" '{ gsub(/ /, ""); split($0, p, ":") } p[2] ~ "^\\" colour { n += p[1] }
            END { print n + 0 }'
}
# Whether the compositor's output shows both bands, each over many pixels.
shows_bands() {
    import -window root "$work/shot.png" || return 1
    [ "$(pixels_of "$work/shot.png" 255,182,85)" -ge 50000 ] &&
        [ "$(pixels_of "$work/shot.png" 219,109,0)" -ge 50000 ]
}

# Whether the compositor's output shows a title bar over the picture: the
# picture's top (its upper band's first row in the output's middle column)
# with a dark bar above it, as libdecor's plugin draws one; weston's own
# background there otherwise.
title_bar_shown() {
    top=$(/usr/bin/convert "$work/shot.png" -crop 1x1024+600+0 txt:- |
        awk -F'[,: ]+' '/#FFB655/ { print $2; exit }')
    [ -n "$top" ] || return 2
    left=$(/usr/bin/convert "$work/shot.png" -crop 1280x1+0+$((top + 5)) txt:- |
        awk -F'[,: ]+' '/#FFB655/ { print $1; exit }')
    /usr/bin/convert "$work/shot.png" -format "%[fx:int(255*p{$((left + 10)),$((top - 10))}.r)]" info: |
        awk '{ exit !($1 < 24) }'
}

# weston wants clients to draw their title bars, which SDL has libdecor do
# with a plugin (Debian's libdecor-0-plugin-1-cairo): where there is none,
# no bar and not a word on the terminal; where there is, the bar.
plugins=/usr/lib/x86_64-linux-gnu/libdecor/plugins-1
mkdir "$work/no-plugins"
for case in "none $work/no-plugins" "installed $plugins"; do
    name=${case%% *}
    folder=${case#* }
    if [ "$name" = installed ] && ! ls "$folder"/*.so >/dev/null 2>&1; then
        echo "SKIPPED: no libdecor plugin in $folder (libdecor-0-plugin-1-cairo): no title bar to see"
        continue
    fi
    echo "- SDL's window on Wayland, libdecor's plugins $name: both bands, Space ends it with 0"
    mkdir "$work/run-$name"
    (cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=wayland-vgaview XDG_RUNTIME_DIR="$runtime" \
        LIBDECOR_PLUGIN_DIR="$folder" VGAVIEW_DISPLAY=window VGAVIEW_CAPTURE="$work/run-$name" \
        "$vgaview") >"$work/out.txt" 2>"$work/err.txt" &
    viewer=$!
    if ! wait_for 300 test -s "$work/run-$name/wait.png"; then
        fail "$name: no key wait: $(cat "$work/err.txt")"
    elif ! grep -q libSDL2 "/proc/$viewer/maps"; then
        fail "$name: SDL not loaded"
    elif ! wait_for 100 shows_bands; then
        fail "$name: no picture on the compositor: upper $(pixels_of "$work/shot.png" 255,182,85)," \
            "lower $(pixels_of "$work/shot.png" 219,109,0) pixels"
    else
        # The bar may come a frame after the picture: looked for a while.
        tries=50
        while title_bar_shown; bar=$?; [ "$name" = installed ] && [ "$bar" -eq 1 ] &&
            [ "$tries" -gt 0 ]; do
            sleep 0.1
            tries=$((tries - 1))
            import -window root "$work/shot.png"
        done
        [ "$bar" -ne 2 ] || fail "$name: the picture's top not found"
        if [ "$name" = none ] && [ "$bar" -eq 0 ]; then
            fail "$name: a title bar, and no plugin to draw it"
        elif [ "$name" = installed ] && [ "$bar" -ne 0 ]; then
            fail "$name: no title bar over the picture"
        fi
        timeout 10 xdotool key space
        wait_for 100 sh -c "! kill -0 $viewer" || fail "$name: Space did not end the run"
    fi
    if [ -n "$viewer" ] && ! kill -0 "$viewer" 2>/dev/null; then
        wait "$viewer"
        status=$?
        viewer=""
        [ "$status" -eq 0 ] || fail "$name: status $status, not 0: $(cat "$work/err.txt")"
    fi
    # Not a word from the libraries (libdecor's, xkbcommon's) on the terminal.
    [ ! -s "$work/err.txt" ] || fail "$name: the terminal got: $(cat "$work/err.txt")"
    [ -z "$viewer" ] || { kill "$viewer" 2>/dev/null; wait "$viewer" 2>/dev/null; viewer=""; }
done

[ "$failures" -eq 0 ] && echo "window on Wayland: all passed"
[ "$failures" -eq 0 ]
