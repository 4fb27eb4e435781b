#!/bin/sh
# The test scripts' helpers. The X server that start_x_server gives them
# stays as it is when its last client leaves. A server that resets then
# drops a client that connects during the reset: DOSBox's SDL 1.2, which
# connects once to look and again to open its window, failed so on a loaded
# machine. A reset also clears the root window's properties, which makes it
# show without load. And a script past its time ends what it started.
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
start_x_server 640x480x24

xprop -root -f VGAVIEW_MARK 8s -set VGAVIEW_MARK kept 2>"$work/xprop.txt" ||
    fail "the mark was not set: $(cat "$work/xprop.txt")"
# A client of its own, after the one that set the mark has left.
xprop -root VGAVIEW_MARK >"$work/xprop.txt" 2>&1
grep -q '= "kept"' "$work/xprop.txt" ||
    fail "the server reset when its last client left: $(cat "$work/xprop.txt")"

# A script past its time: it ends itself before CTest's SIGKILL, and its
# folder and what it started (an X server, a tmux server) go with it.
cat >"$work/late.sh" <<LATE
. "$(cd "$(dirname "$0")" && pwd)/support/script_helpers.sh"
make_work_folder
echo "\$work" >"$work/late-folder"
start_x_server 64x64x24
tmux="tmux -S \$work/tmux.socket -f /dev/null"
at_end="\$tmux kill-server 2>/dev/null"
\$tmux new-session -d sleep 600
echo "\$xvfb" >"$work/late-pids"
\$tmux display-message -p '#{pid}' >>"$work/late-pids"
while :; do sleep 0.1; done
LATE
# Past 30 s, SIGKILL, as CTest does.
VGAVIEW_TEST_SECONDS=17 timeout -s KILL 30 sh "$work/late.sh" >"$work/late.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "a script past its time ended with $status, not 1: $(cat "$work/late.txt")"
grep -q "FAIL: not done within 2 s" "$work/late.txt" || fail "no word of the time: $(cat "$work/late.txt")"
late=$(cat "$work/late-folder" 2>/dev/null)
[ -n "$late" ] && [ ! -e "$late" ] || fail "its folder '$late' was left behind"
pids=$(cat "$work/late-pids" 2>/dev/null)
for pid in $pids; do
    wait_for 30 sh -c "! kill -0 $pid" || fail "process $pid it started was left running: $(ps -o args= -p "$pid")"
    kill -9 "$pid" 2>/dev/null
done
[ -n "$late" ] && rm -rf "$late"

[ "$failures" -eq 0 ] && echo "X server helper: all passed"
[ "$failures" -eq 0 ]
