#!/bin/sh
# libjpeg-turbo is loaded only when a JPEG is converted: the dynamic
# linker's log shows it loaded for a JPEG and not for a TGA, and a library
# that cannot be loaded is one line of reason with status 1.
#   jpeg_loading_test.sh VGAVIEW
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

mkdir "$work/tga" "$work/jpeg" "$work/broken"
one_colour_picture "$work/tga/train.tga"
convert -size 640x480 xc:blue "jpeg:$work/jpeg/train.tga" || fail "convert made no JPEG"
# Not a library at all: dlopen refuses it, as it would a missing one.
: >"$work/broken/libjpeg.so.62"

loaded_jpeg() { cat "$work/$1".* 2>/dev/null | grep -q 'file=libjpeg\.so'; }
# run NAME FOLDER [ENV...]: a headless run in FOLDER, its log in $work/NAME.*
run() {
    name=$1 folder=$2
    shift 2
    (cd "$work/$folder" && env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name" "$@" \
        "$vgaview" --display=none </dev/null >"$work/$name.out" 2>&1)
    status=$?
    ls "$work/$name".[0-9]* >/dev/null 2>&1 || fail "$name: no log from the dynamic linker"
}

echo "- a TGA: libjpeg not loaded"
run ld-tga tga
[ "$status" -eq 0 ] || fail "TGA: status $status: $(cat "$work/ld-tga.out")"
loaded_jpeg ld-tga && fail "TGA: libjpeg was loaded"

echo "- a JPEG: libjpeg loaded"
run ld-jpeg jpeg
[ "$status" -eq 0 ] || fail "JPEG: status $status: $(cat "$work/ld-jpeg.out")"
loaded_jpeg ld-jpeg || fail "JPEG: libjpeg was not loaded"

echo "- a JPEG with no usable libjpeg: one line, status 1"
run ld-broken jpeg LD_LIBRARY_PATH="$work/broken"
[ "$status" -eq 1 ] || fail "no libjpeg: status $status, not 1"
[ "$(wc -l <"$work/ld-broken.out")" -eq 1 ] || fail "no libjpeg: not one line: $(cat "$work/ld-broken.out")"
grep -q '^vgaview: train\.tga: cannot load libjpeg-turbo to decode the JPEG: .*libjpeg\.so\.62' \
    "$work/ld-broken.out" || fail "no libjpeg: the reason: $(cat "$work/ld-broken.out")"

[ "$failures" -eq 0 ] && echo "JPEG loading: all passed"
[ "$failures" -eq 0 ]
