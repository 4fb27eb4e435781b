#!/bin/sh
# The README's ImageMagick command makes, from any picture, a train.tga that
# the program shows with status 0, the right way up: here a JPEG of 640 x 480
# with a green band at its top and blue at its bottom.
#   picture_from_imagemagick_test.sh VGAVIEW README
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readme=$2
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

command=$(grep '^    convert photo.jpg ' "$readme" | head -n 1)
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

[ "$failures" -eq 0 ] && echo "picture from ImageMagick: all passed"
[ "$failures" -eq 0 ]
