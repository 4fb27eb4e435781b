#!/bin/sh
# vgaview.exe under wine against vgaview on Linux: each case of the Linux
# whole runs, run headless with captures by both on the same files, gives
# the same exit status, the same standard output and the same capture
# files, byte for byte (the PNGs' too); a device error gives the code of
# the error Windows reports.
#   sh windows_whole_run_test.sh VGAVIEW VGAVIEW_EXE SAMPLE PREFIX
linux=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
exe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
sample=$3
. "$(dirname "$0")/support/script_helpers.sh"
. "$(dirname "$0")/support/wine_helpers.sh"
make_work_folder
start_wine "$4"

# launch SIDE: its program started on a fresh copy of the case, in the
# background.
launch() {
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1/captures"
    cp -R "$work/case" "$work/$1/folder"
    program="$linux"
    [ "$1" = linux ] || program="wine $exe"
    # shellcheck disable=SC2086 # words
    (cd "$work/$1/folder" &&
        exec $program $options --display=none --capture=../captures <"$work/input" \
            >../output 2>../errors) &
    run=$!
}
# run_both NAME [OPTION...]: each program in a copy of $work/case, its
# standard input $work/input, "-" giving the case's picture; with $signal
# set, that signal once wait.png shows the key wait started.
run_both() {
    name=$1
    shift
    options="$*" # words without spaces
    for side in linux windows; do
        launch "$side"
        if [ -n "${signal:-}" ]; then
            wait_for 300 test -s "$work/$side/captures/wait.png" || fail "$name: $side: no key wait"
            kill "-$signal" "$run"
        fi
        wait "$run"
        echo $? >"$work/$side/status"
        # Once in a CI run wine ended with 1 having started nothing: no
        # word, no output, no capture, which vgaview.exe never does. That
        # case is run again, and said; a second such end fails as it is.
        if [ "$side" = windows ] && [ -z "${signal:-}" ] && [ "$(cat "$work/$side/status")" = 1 ] &&
            [ ! -s "$work/$side/output" ] && [ ! -s "$work/$side/errors" ] &&
            [ -z "$(ls "$work/$side/captures")" ]; then
            echo "note: $name: wine started nothing; once more"
            launch "$side"
            wait "$run"
            echo $? >"$work/$side/status"
        fi
    done
    for what in status output; do
        cmp -s "$work/linux/$what" "$work/windows/$what" ||
            fail "$name: the $what differs: Linux $(od -c "$work/linux/$what" | head -n 3)," \
                "Windows $(od -c "$work/windows/$what" | head -n 3) ($(cat "$work/windows/errors"))"
    done
    linux_captures=$(cd "$work/linux/captures" && ls)
    windows_captures=$(cd "$work/windows/captures" && ls)
    [ "$linux_captures" = "$windows_captures" ] ||
        fail "$name: captures $windows_captures, not $linux_captures"
    for capture in $linux_captures; do
        cmp -s "$work/linux/captures/$capture" "$work/windows/captures/$capture" ||
            fail "$name: $capture differs"
    done
    [ -n "$linux_captures" ] || fail "$name: no capture"
    passed=$((passed + 1))
}
passed=0

# A case: the folder's train.tga; standard input empty, Enter at its end.
new_case() {
    rm -rf "$work/case"
    mkdir "$work/case"
    : >"$work/input"
    signal=""
}
bytes=$(wc -c <"$sample")
row=960
for length in "$bytes" $((bytes + 5000)) 0 17 18 $((18 + 500)) $((18 + row + 500)) \
    $((18 + 100 * row + 500)) $((18 + 101 * row)) $((18 + 101 * row + 500)) \
    $((18 + 199 * row + 500)) $((bytes - 1)); do
    new_case
    head -c "$length" "$sample" >"$work/case/train.tga"
    [ "$length" -le "$bytes" ] || head -c 5000 /dev/zero >>"$work/case/train.tga"
    run_both "train.tga of $length bytes"
done

new_case
run_both "train.tga missing"
new_case
mkdir "$work/case/train.tga"
run_both "a folder named train.tga"
new_case
cp "$sample" "$work/case/TRAIN.TGA"
run_both "TRAIN.TGA found as DOS finds it"
new_case
mkdir "$work/case/pictures"
cp "$sample" "$work/case/pictures/Photo.tga"
run_both "the picture named" pictures/Photo.tga
new_case
mkdir "$work/case/pictures"
cp "$sample" "$work/case/pictures/train.tga"
run_both "a folder named" pictures
new_case
cp "$sample" "$work/input"
run_both "the picture on standard input" -
new_case
cp "$sample" "$work/case/train.tga"
printf 'x' >"$work/input"
run_both "a key on standard input"
new_case
head -c 30000 "$sample" >"$work/case/train.tga"
chmod 444 "$work/case/train.tga"
run_both "a short read-only file, as $(id -un)"

# A device error: train.tga is /proc/self/mem, whose first page no
# process maps, so that its read fails with EIO. Linux's EIO is DOS's read
# fault, 161; wine gives Windows ERROR_NOT_READY for it, critical error 2,
# so 152, drive not ready: a device error each, as the system names it.
new_case
ln -s /proc/self/mem "$work/case/train.tga"
mkdir -p "$work/device"
(cd "$work/case" && exec wine "$exe" --display=none </dev/null >"$work/device/output" 2>&1)
status=$?
[ "$status" -eq 152 ] || fail "a device error: status $status, not 152"
printf 'Runtime error 152 at 0001:0058.\r\n' | cmp -s - "$work/device/output" ||
    fail "a device error: the report $(od -c "$work/device/output" | head -n 2)"
passed=$((passed + 1))

# The interruption (Ctrl+C, SIGINT on Linux) during the key wait, standard
# input held open.
new_case
cp "$sample" "$work/case/train.tga"
rm "$work/input"
mkfifo "$work/input"
sleep 30 >"$work/input" &
holder=$!
signal=INT
run_both "an interruption at the key wait"
kill "$holder" 2>/dev/null

[ "$failures" -eq 0 ] && echo "vgaview.exe under wine as vgaview on Linux: $passed cases, all passed"
