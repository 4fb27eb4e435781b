#!/bin/sh
# libjpeg-turbo, giflib and libwebp are each loaded only when a picture of
# their own format is converted: the dynamic linker's log shows each loaded
# for its format and none for a TGA, and a library that cannot be loaded is
# one line of reason with status 1.
#   library_loading_test.sh VGAVIEW
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

# The formats: the picture's format for convert, the library's soname, and
# its name in vgaview's words.
cat >"$work/formats" <<EOF
jpeg libjpeg.so.62 libjpeg-turbo
gif libgif.so.7 giflib
webp libwebp.so.7 libwebp
EOF
mkdir "$work/tga" "$work/broken"
one_colour_picture "$work/tga/train.tga"

# loaded NAME SONAME: the log of run NAME shows SONAME loaded.
loaded() { cat "$work/$1".* 2>/dev/null | grep -q "file=$2"; }
# run NAME FOLDER [ENV...]: a headless run in FOLDER, its log in $work/NAME.*
run() {
    name=$1 folder=$2
    shift 2
    (cd "$work/$folder" && env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name" "$@" \
        "$vgaview" --display=none </dev/null >"$work/$name.out" 2>&1)
    status=$?
    ls "$work/$name".[0-9]* >/dev/null 2>&1 || fail "$name: no log from the dynamic linker"
}

echo "- a TGA: no picture library loaded"
run ld-tga tga
[ "$status" -eq 0 ] || fail "TGA: status $status: $(cat "$work/ld-tga.out")"
while read -r format soname words; do
    loaded ld-tga "$soname" && fail "TGA: $soname was loaded"
done <"$work/formats"

while read -r format soname words; do
    mkdir "$work/$format"
    convert -size 640x480 xc:blue "$format:$work/$format/train.tga" ||
        fail "convert made no $format"
    # Not a library at all: dlopen refuses it, as it would a missing one.
    : >"$work/broken/$soname"

    echo "- $format: $soname loaded, and no other picture library"
    run "ld-$format" "$format"
    [ "$status" -eq 0 ] || fail "$format: status $status: $(cat "$work/ld-$format.out")"
    loaded "ld-$format" "$soname" || fail "$format: $soname was not loaded"
    while read -r _ other _; do
        [ "$other" = "$soname" ] || ! loaded "ld-$format" "$other" ||
            fail "$format: $other was loaded too"
    done <"$work/formats"

    echo "- $format with no usable $soname: one line, status 1"
    run "ld-broken-$format" "$format" LD_LIBRARY_PATH="$work/broken"
    out="$work/ld-broken-$format.out"
    [ "$status" -eq 1 ] || fail "no $soname: status $status, not 1"
    [ "$(wc -l <"$out")" -eq 1 ] || fail "no $soname: not one line: $(cat "$out")"
    grep -q "^vgaview: train\.tga: cannot load $words to decode the .*: .*$soname" "$out" ||
        fail "no $soname: the reason: $(cat "$out")"
done <"$work/formats"

[ "$failures" -eq 0 ] && echo "picture libraries' loading: all passed"
[ "$failures" -eq 0 ]
