#!/bin/sh
# SDL's window on a Wayland compositor alone, as on a desktop without
# XWayland: weston nested in an Xvfb server of the script's own (its x11
# backend), vgaview given WAYLAND_DISPLAY and no DISPLAY. The compositor's
# output, photographed from the X server, must show the picture's two bands;
# Space, typed into the compositor, ends the run with 0; the keyboard's
# library reports no error on the way.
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

echo "- SDL's window on Wayland shows the picture, both bands; Space ends it with 0"
mkdir "$work/run"
(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=wayland-vgaview XDG_RUNTIME_DIR="$runtime" \
    VGAVIEW_DISPLAY=window VGAVIEW_CAPTURE="$work/run" "$vgaview") >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
if ! wait_for 300 test -s "$work/run/wait.png"; then
    fail "no key wait: $(cat "$work/err.txt")"
elif ! grep -q libSDL2 "/proc/$viewer/maps"; then
    fail "SDL not loaded"
elif grep xkbcommon "$work/err.txt"; then
    fail "the keyboard's library reported an error"
elif ! wait_for 100 shows_bands; then
    fail "no picture on the compositor: upper $(pixels_of "$work/shot.png" 255,182,85)," \
        "lower $(pixels_of "$work/shot.png" 219,109,0) pixels"
else
    timeout 10 xdotool key space
    wait_for 100 sh -c "! kill -0 $viewer" || fail "Space did not end the run"
fi
if [ -n "$viewer" ] && ! kill -0 "$viewer" 2>/dev/null; then
    wait "$viewer"
    status=$?
    viewer=""
    [ "$status" -eq 0 ] || fail "status $status, not 0: $(cat "$work/err.txt")"
fi

[ "$failures" -eq 0 ] && echo "window on Wayland: all passed"
[ "$failures" -eq 0 ]
