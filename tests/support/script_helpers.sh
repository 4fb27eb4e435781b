# shellcheck shell=sh
# Shared by the test scripts: sourced, not run.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits, bounded, for a condition to hold: $1 tries of 0.1 s, then the command.
wait_for() {
    tries=$1
    shift
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# A folder of the script's own, $work, removed when the script ends, however
# it ends, after the program under test ($viewer) and the X server ($xvfb) it
# started. A script with more to end sets at_end to a command that does it.
# CTest ends a test past its TIMEOUT with SIGKILL, which no trap sees: given
# that limit in VGAVIEW_TEST_SECONDS, the script ends itself 15 s before it.
make_work_folder() {
    work=$(mktemp -d)
    xvfb=""
    viewer=""
    at_end=""
    watchdog=""
    trap end_work_folder EXIT
    trap 'exit 1' INT TERM HUP
    trap 'echo "FAIL: not done within $((VGAVIEW_TEST_SECONDS - 15)) s"; exit 1' USR1
    if [ "${VGAVIEW_TEST_SECONDS:-0}" -gt 15 ]; then
        # $$ is this script's shell in the subshell too.
        (
            trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
            sleep $((VGAVIEW_TEST_SECONDS - 15)) &
            sleeper=$!
            wait "$sleeper" && kill -USR1 $$
        ) >/dev/null 2>&1 &
        watchdog=$!
    fi
}
end_work_folder() {
    [ -n "$watchdog" ] && kill "$watchdog" 2>/dev/null
    [ -n "$at_end" ] && eval "$at_end"
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
# A copy of the source tree $1 in the folder $2 as it is, without its build
# folders: in a git checkout its tracked files and new ones (root may copy
# another user's), elsewhere (a source tarball) every file.
copy_of_tree() {
    mkdir -p "$2"
    if git -c safe.directory='*' -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$1" && git -c safe.directory='*' ls-files -z --cached --others --exclude-standard |
            xargs -0 tar -cf -) | tar -xf - -C "$2"
    else
        (cd "$1" && tar -cf - --exclude=./build --exclude='./build-*' .) | tar -xf - -C "$2"
    fi
}
# A picture file of one colour, (R, G, B) = (200, 100, 50): its header, then
# $2 pixels (default the whole picture's 64,000), bottom row first.
one_colour_picture() {
    perl -e 'print "\0" x 18, "\x32\x64\xc8" x $ARGV[0]' "${2:-64000}" >"$1"
}
# An X server of the script's own, screen $1 (default 1280x1024x24): $xvfb,
# with DISPLAY set to it; ends the script if it does not start.
# -noreset: by default the server resets whenever its last client leaves, and
# drops a client that connects while it resets. Each probe that connects and
# leaves (ours below, SDL 1.2's before it opens its display) starts a reset,
# and on a loaded machine the next client came in the middle of it.
start_x_server() {
    rm -f "$work/display" # a server started before must not be taken for this one
    Xvfb -displayfd 5 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 5>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    wait_for 100 test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    # Its number is out before it takes clients: wait until one gets in.
    wait_for 100 xdotool getdisplaygeometry >/dev/null ||
        { echo "Xvfb takes no client"; cat "$work/xvfb.log"; exit 1; }
}
# weston nested in the script's X server (its x11 backend), given weston's
# options $@: its sockets in $runtime, a folder of the script's own, the
# clients' WAYLAND_DISPLAY wayland-vgaview; ended with the script. Its X
# window, $output, takes the X server's keyboard before any client starts:
# focused only later, on a loaded machine, weston kept the keyboard from the
# window it had already focused, and every key was lost. False when it does
# not start so (its log in $work/weston.log).
start_nested_weston() {
    runtime="$work/runtime"
    mkdir -m 700 "$runtime"
    XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --socket=wayland-vgaview \
        --idle-time=0 "$@" >"$work/weston.log" 2>&1 &
    compositor=$!
    at_end="kill $compositor 2>/dev/null"
    output=""
    wait_for 100 test -S "$runtime/wayland-vgaview" &&
        output=$(wait_for 100 xdotool search --class Weston | head -n 1) &&
        [ -n "$output" ] && timeout 10 xdotool windowfocus --sync "$output"
}
