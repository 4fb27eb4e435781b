#!/bin/sh
# VGAVIEW_DISPLAY: values it does not know, and a window where none can be
# opened, stop vgaview before the program starts, with one line: an unknown
# value with the accepted values, a known one that cannot be used with the
# reason alone; unset with no desktop and no terminal, the
# run is headless and loads nothing of the window's libraries.
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

one_colour_picture "$work/train.tga"
cd "$work" || exit 1

# Each: the environment, then what the one line must hold.
expect_refusal() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$vgaview" </dev/null >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 1 ] || fail "$*: status $status, not 1"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$*: not one line: $(cat err.txt)"
    case "$*" in
    *=monitor*) grep -q "(use: window, terminal or none)$" err.txt ||
        fail "$*: accepted values not named: $(cat err.txt)" ;;
    *) grep -q "window, terminal or none" err.txt &&
        fail "$*: a usable value's reason ends in the accepted values: $(cat err.txt)" ;;
    esac
    [ ! -s out.txt ] || fail "$*: the program started: $(cat out.txt)"
    cat err.txt
}
expect_refusal VGAVIEW_DISPLAY=monitor
grep -q "VGAVIEW_DISPLAY=monitor is not a display" err.txt || fail "unknown value not named"
expect_refusal VGAVIEW_DISPLAY=window
grep -q "no window can be opened" err.txt || fail "window: cause not named"
expect_refusal VGAVIEW_DISPLAY=terminal TERM=xterm
grep -q "not a terminal" err.txt || fail "terminal: cause not named"
expect_refusal DISPLAY=:99999 VGAVIEW_DISPLAY=window
grep -q "no window can be opened on DISPLAY=:99999: " err.txt ||
    fail "window on a missing X server: the display not named"

# Unset, with no desktop and output that is no terminal: headless, and the
# window module and SDL are never loaded.
env -u DISPLAY -u WAYLAND_DISPLAY -u VGAVIEW_DISPLAY LD_DEBUG=files "$vgaview" </dev/null \
    >out.txt 2>loaded.txt
status=$?
[ "$status" -eq 0 ] || fail "headless: status $status"
grep -q "libpng" loaded.txt || fail "LD_DEBUG shows no libraries: the check would see nothing"
if grep -q "SDL\|vgaview-window" loaded.txt; then
    fail "headless run loaded the window's libraries"
fi

# Unset with a desktop that cannot be reached: falls back, no failure, and
# says which display it could not open, then that nothing shows the screen.
env -u WAYLAND_DISPLAY -u VGAVIEW_DISPLAY DISPLAY=:99999 "$vgaview" </dev/null >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "no reachable desktop: status $status, $(cat out.txt err.txt)"
[ ! -s out.txt ] || fail "no reachable desktop: standard output $(cat out.txt)"
[ "$(wc -l <err.txt)" -eq 2 ] && head -n 1 err.txt | grep -q "^vgaview: no window on DISPLAY=:99999: " ||
    fail "no reachable desktop: the display not named: $(cat err.txt)"
tail -n 1 err.txt | grep -qx "vgaview: no display to show the picture on (no window; the terminal: standard output is not a terminal): running without one" ||
    fail "no reachable desktop: not said that nothing shows the screen: $(cat err.txt)"

[ "$failures" -eq 0 ] && echo "display choice: all passed"
[ "$failures" -eq 0 ]
