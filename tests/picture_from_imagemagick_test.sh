#!/bin/sh
# The README's ImageMagick line makes, from any picture, a train.tga that
# the program shows with status 0, the right way up (a JPEG of 640 x 480
# with a green band at its top and blue at its bottom), and vgaview's own
# conversion of the same picture: the same bytes for the mode's own
# 320 x 200, and within the few levels that ImageMagick's Lanczos filter and
# area averaging differ by on a photograph.
#   picture_from_imagemagick_test.sh VGAVIEW README
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readme=$2
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

command=$(grep '^    .*convert photo.jpg ' "$readme" | head -n 1)
[ -n "$command" ] || { echo "no 'convert photo.jpg' command in the README"; exit 1; }
echo "README:$command"
cd "$work" || exit 1
convert -size 640x480 xc:blue -fill lime -draw "rectangle 0,0 639,200" photo.jpg
sh -c "$command" || fail "the command failed"
[ "$(wc -c <train.tga)" -eq 192018 ] || fail "train.tga is $(wc -c <train.tga) bytes, not 192018"
# Uncompressed true colour (type 2), 320 x 200, 24 bits.
[ "$(od -An -tx1 -j2 -N1 train.tga | tr -d ' ')" = 02 ] || fail "not uncompressed true colour"
[ "$(od -An -tu2 -j12 -N4 train.tga | tr -s ' ')" = " 320 200" ] || fail "not 320 x 200"
[ "$(od -An -tu1 -j16 -N1 train.tga | tr -d ' ')" = 24 ] || fail "not 24 bits"

mkdir capture
"$vgaview" --display=none --capture=capture </dev/null >out.txt 2>&1
status=$?
[ "$status" -eq 0 ] || fail "vgaview: status $status: $(cat out.txt)"
# The green band is at the top of the screen, blue at the bottom.
top=$(convert capture/wait.png -format '%[fx:int(255*p{160,5}.g)] %[fx:int(255*p{160,5}.b)]' info:)
bottom=$(convert capture/wait.png -format '%[fx:int(255*p{160,195}.g)] %[fx:int(255*p{160,195}.b)]' info:)
[ "${top% *}" -gt 200 ] && [ "${top#* }" -lt 120 ] || fail "top of the screen is not green: $top"
[ "${bottom% *}" -lt 60 ] && [ "${bottom#* }" -gt 200 ] || fail "bottom is not blue: $bottom"

# against LIMIT AVERAGE WHAT: the line's train.tga and vgaview's of
# photo.jpg at most LIMIT levels apart in any byte, AVERAGE on average.
against() {
    rm -f train.tga saved.tga
    sh -c "$command" || fail "$3: the command failed"
    "$vgaview" --save-tga=saved.tga photo.jpg >out.txt 2>&1 || fail "$3: vgaview: $(cat out.txt)"
    od -An -v -tu1 -w1 -j18 train.tga >by-line.txt
    od -An -v -tu1 -w1 -j18 saved.tga >by-vgaview.txt
    # shellcheck disable=SC2046 # the three figures, split
    set -- "$1" "$2" "$3" $(paste by-line.txt by-vgaview.txt | awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d; s += d }
        END { printf "%d %.2f %d", m, s / NR, NR }')
    echo "$3: at most $4 levels apart, $5 on average"
    [ "$6" -eq 192000 ] || fail "$3: $6 bytes of pixels, not 192,000"
    [ "$4" -le "$1" ] || fail "$3: $4 levels apart, more than $1"
    awk -v a="$5" -v b="$2" 'BEGIN { exit !(a <= b) }' || fail "$3: $5 levels apart on average, more than $2"
}
convert -seed 3 -size 320x200 plasma:fractal -depth 8 photo.png && mv photo.png photo.jpg
against 0 0 "the mode's own 320 x 200"
cmp -s train.tga saved.tga || fail "the mode's own 320 x 200: not the same bytes"
convert -seed 11 -size 2000x1500 plasma:fractal -quality 90 photo.jpg
against 8 1.5 "a photograph of 2000 x 1500"

[ "$failures" -eq 0 ] && echo "picture from ImageMagick: all passed"
[ "$failures" -eq 0 ]
