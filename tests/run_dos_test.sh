#!/bin/sh
# scripts/run-dos for real: DOSBox in an Xvfb server of its own, the keys
# from xdotool. The picture is given as a path from the current folder; a
# failed run keeps the DOS screen until a key and the script ends with the
# program's status; the person's ~/.dosbox is neither read nor changed, and
# nothing is left in the temporary folder. A picture vgaview converts is
# converted by vgaview, one it refuses refused with its line.
#   run_dos_test.sh VGAVIEW.COM VGAVIEW
set -u
vgaview_com=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
vgaview=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

start_x_server 1024x768x24

# A person's own configuration whose autoexec would break the run.
mkdir -p "$work/home/.dosbox" "$work/tmp" "$work/pictures"
printf '[autoexec]\nmount c /nonexistent-drive\nexit\n' >"$work/home/.dosbox/dosbox-0.74-3.conf"
ls -lR "$work/home" >"$work/home-before.txt"
one_colour_picture "$work/pictures/full.tga"
one_colour_picture "$work/pictures/short.tga" $((320 * 10))
# Given as it is, this JPEG would be a TGA too short for the program: 100.
convert -size 64x40 xc:'#c86432' "$work/pictures/photo.jpg" ||
    fail "ImageMagick made no JPEG"
printf '\377\330\377\331' >"$work/pictures/empty.jpg"

# Starts run-dos from the pictures folder with picture $1; finds DOSBox's window.
start_run_dos() {
    (cd "$work/pictures" && HOME="$work/home" TMPDIR="$work/tmp" VGAVIEW_COM="$vgaview_com" \
        VGAVIEW="$vgaview" exec sh "$top/scripts/run-dos" "$1") >"$work/out.txt" 2>&1 &
    viewer=$!
    window=$(wait_for 300 xdotool search --name DOSBox && xdotool search --name DOSBox | head -n 1)
    [ -n "$window" ] ||
        { fail "$1: no DOSBox window: $(cat "$work/out.txt") (Xvfb: $(cat "$work/xvfb.log"))"; return 1; }
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 1 # VGAVIEW.COM has run to its key wait, or to its end
}
running() { kill -0 "$viewer" 2>/dev/null; }
finish() {
    wait_for 300 sh -c "! kill -0 $viewer" || { fail "$1: run-dos did not end"; return; }
    wait "$viewer"
    status=$?
    viewer=""
}

# A failed run keeps the screen until a key, then ends with the program's
# status; a whole picture ends at the viewer's own key, with 0.
for case in "short.tga 100" "full.tga 0" "photo.jpg 0"; do
    # shellcheck disable=SC2086 # the row's fields
    set -- $case
    echo "- $1: open until a key, then status $2"
    if start_run_dos "$1"; then
        running || fail "$1: DOSBox ended before its key: $(cat "$work/out.txt")"
        # The screen at 4:3, as the window's.
        geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
        [ "$geometry" = 640x480 ] || fail "$1: DOSBox's window is ${geometry:-unknown}, not 640x480"
        # A real key (XTEST) to the focused window: DOSBox's SDL 1.2 took the
        # synthetic one that --window sends only now and then.
        xdotool key space
        finish "$1"
        [ "${status:-}" = "$2" ] || fail "$1: status ${status:-none}, not $2: $(cat "$work/out.txt")"
    fi
done

# A picture vgaview cannot decode: its one line, status 1, and no DOSBox.
echo "- empty.jpg: refused as vgaview refuses it"
(cd "$work/pictures" && HOME="$work/home" TMPDIR="$work/tmp" VGAVIEW_COM="$vgaview_com" \
    VGAVIEW="$vgaview" exec sh "$top/scripts/run-dos" empty.jpg) >"$work/out.txt" 2>&1 &
viewer=$!
status=""
finish empty.jpg
[ "${status:-}" = 1 ] || fail "empty.jpg: status ${status:-none}, not 1: $(cat "$work/out.txt")"
grep -qx "vgaview: $work/pictures/empty.jpg: the JPEG cannot be decoded (.*)" "$work/out.txt" &&
    [ "$(wc -l <"$work/out.txt")" -eq 1 ] ||
    fail "empty.jpg: not vgaview's one line: $(cat "$work/out.txt")"

# shellcheck disable=SC2012 # the listing itself is compared
ls -lR "$work/home" | cmp -s - "$work/home-before.txt" || fail "\$HOME/.dosbox was changed"
[ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp")"

[ "$failures" -eq 0 ] && echo "run-dos: all passed"
[ "$failures" -eq 0 ]
