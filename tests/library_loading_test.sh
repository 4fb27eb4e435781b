#!/bin/sh
# libjpeg-turbo, giflib, libwebp and libwebpdemux are each loaded only when
# a picture of their own format (an animated WebP, for libwebpdemux) is
# converted: the dynamic linker's log shows each loaded
# for its format and none for a TGA, and a library that cannot be loaded is
# one line of reason with status 1.
#   library_loading_test.sh VGAVIEW
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

# The cases: a name, the picture's format and frames for convert, the
# library's soname and its name in vgaview's words, and a library it may
# load too (libwebpdemux gives libwebp the frame).
cat >"$work/formats" <<EOF
jpeg jpeg xc:blue libjpeg.so.62 libjpeg-turbo -
gif gif xc:blue libgif.so.7 giflib -
webp webp xc:blue libwebp.so.7 libwebp -
animated webp xc:blue,xc:red libwebpdemux.so.2 libwebpdemux libwebp.so.7
EOF
mkdir "$work/tga"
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
while read -r _ _ _ soname _ _; do
    loaded ld-tga "$soname" && fail "TGA: $soname was loaded"
done <"$work/formats"

while read -r picture format frames soname words also; do
    mkdir "$work/$picture" "$work/broken-$picture"
    # shellcheck disable=SC2046 # a colour for each frame
    convert -delay 10 -size 640x480 $(echo "$frames" | tr , ' ') \
        "$format:$work/$picture/train.tga" || fail "convert made no $picture"
    # Not a library at all: dlopen refuses it, as it would a missing one.
    : >"$work/broken-$picture/$soname"

    echo "- $picture: $soname loaded, and no other picture library"
    run "ld-$picture" "$picture"
    [ "$status" -eq 0 ] || fail "$picture: status $status: $(cat "$work/ld-$picture.out")"
    loaded "ld-$picture" "$soname" || fail "$picture: $soname was not loaded"
    while read -r _ _ _ other _ _; do
        [ "$other" = "$soname" ] || [ "$other" = "$also" ] || ! loaded "ld-$picture" "$other" ||
            fail "$picture: $other was loaded too"
    done <"$work/formats"

    echo "- $picture with no usable $soname: one line, status 1"
    run "ld-broken-$picture" "$picture" LD_LIBRARY_PATH="$work/broken-$picture"
    out="$work/ld-broken-$picture.out"
    [ "$status" -eq 1 ] || fail "no $soname: status $status, not 1"
    [ "$(wc -l <"$out")" -eq 1 ] || fail "no $soname: not one line: $(cat "$out")"
    grep -q "^vgaview: train\.tga: cannot load $words to decode the .*: .*$soname" "$out" ||
        fail "no $soname: the reason: $(cat "$out")"
done <"$work/formats"

[ "$failures" -eq 0 ] && echo "picture libraries' loading: all passed"
[ "$failures" -eq 0 ]
