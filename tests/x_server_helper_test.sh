#!/bin/sh
# The X server that start_x_server gives the test scripts stays as it is when
# its last client leaves. A server that resets then drops a client that
# connects during the reset: DOSBox's SDL 1.2, which connects once to look
# and again to open its window, failed so on a loaded machine. A reset also
# clears the root window's properties, which makes it show without load.
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
start_x_server 640x480x24

xprop -root -f VGAVIEW_MARK 8s -set VGAVIEW_MARK kept 2>"$work/xprop.txt" ||
    fail "the mark was not set: $(cat "$work/xprop.txt")"
# A client of its own, after the one that set the mark has left.
xprop -root VGAVIEW_MARK >"$work/xprop.txt" 2>&1
grep -q '= "kept"' "$work/xprop.txt" ||
    fail "the server reset when its last client left: $(cat "$work/xprop.txt")"

[ "$failures" -eq 0 ] && echo "X server helper: all passed"
[ "$failures" -eq 0 ]
