#!/bin/sh
# The pictures vgaview.exe converts through the Windows Imaging Component,
# against vgaview on Linux: a PNG, a GIF and a TGA of another layout (read
# by picture/'s own reader on both) give the same converted TGA byte for
# byte, and so the same screen and captures; a JPEG with an EXIF orientation
# gives the lossless picture's TGA within the levels two JPEG decoders
# differ by, turned as the orientation says, as on Linux; a WebP, for which wine has no decoder, is refused
# in one line with status 1.
#   sh windows_pictures_test.sh VGAVIEW VGAVIEW_EXE SAMPLE PREFIX
linux=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
exe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
sample=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
command -v convert >/dev/null || { echo "SKIP: no ImageMagick's convert"; exit 77; }
. "$(dirname "$0")/support/script_helpers.sh"
. "$(dirname "$0")/support/wine_helpers.sh"
make_work_folder
start_wine "$4"
cd "$work" || exit 1

# A picture of its own shape (400 x 300), so that the conversion scales.
convert "$sample" -resize 400x300! picture.png
convert picture.png picture.gif
convert picture.png -alpha on -define tga:image-origin=TopLeft picture32.tga
# Stored turned a quarter left; orientation 6 turns it back.
convert picture.png -rotate -90 -quality 95 rotated.jpg
perl -e '
    # An APP1 Exif block with orientation 6, after the JPEG signature.
    local $/; my $jpeg = <STDIN>;
    my $tiff = "MM\0\x2a\0\0\0\x08" . pack("n", 1) . pack("nnNnn", 0x0112, 3, 1, 6, 0) . pack("N", 0);
    my $app1 = "Exif\0\0" . $tiff;
    print substr($jpeg, 0, 2), "\xff\xe1", pack("n", length($app1) + 2), $app1, substr($jpeg, 2);
' <rotated.jpg >oriented.jpg
convert picture.png picture.webp 2>/dev/null || rm -f picture.webp

# mean_difference A B: the mean difference of two TGAs' pixel bytes, in
# hundredths of a level.
mean_difference() {
    perl -e 'local $/; open my $a, "<", $ARGV[0] or exit 1; open my $b, "<", $ARGV[1] or exit 1;
        my ($x, $y) = (<$a>, <$b>); exit 1 if length $x != length $y || length $x <= 18;
        my $sum = 0; $sum += abs(ord(substr($x, $_, 1)) - ord(substr($y, $_, 1))) for 18 .. length($x) - 1;
        printf "%d\n", 100 * $sum / (length($x) - 18)' "$1" "$2"
}

for picture in picture.png picture.gif picture32.tga oriented.jpg; do
    "$linux" --save-tga="linux-$picture.tga" "$picture" 2>"linux.err" ||
        fail "$picture: vgaview on Linux did not convert it: $(cat linux.err)"
    wine "$exe" --save-tga="windows-$picture.tga" "$picture" 2>"windows.err" ||
        fail "$picture: vgaview.exe did not convert it: $(cat windows.err)"
    case $picture in
    *.jpg)
        # Upright as its orientation says, as the lossless picture is, within
        # what two JPEG decoders (and libjpeg's scaling as it decodes) differ
        # by: a mean of 2 levels.
        "$linux" --save-tga=lossless.tga picture.png
        for side in linux windows; do
            apart=$(mean_difference lossless.tga "$side-$picture.tga") ||
                { fail "$picture: $side's TGA is not the lossless one's size"; continue; }
            echo "$picture on $side: $apart hundredths of a level from the lossless picture's"
            [ "$apart" -le 200 ] || fail "$picture on $side: $apart hundredths of a level apart"
        done
        ;;
    *)
        cmp -s "linux-$picture.tga" "windows-$picture.tga" || fail "$picture: the TGAs differ"
        # The same run, its captures the same bytes.
        for side in linux windows; do
            mkdir "$side-$picture"
            program=$linux
            [ "$side" = linux ] || program="wine $exe"
            # shellcheck disable=SC2086 # words
            $program --display=none --capture="$side-$picture" "$picture" </dev/null >/dev/null 2>&1
        done
        cmp -s "linux-$picture/wait.png" "windows-$picture/wait.png" ||
            fail "$picture: the screens differ"
        ;;
    esac
done

if [ -f picture.webp ]; then
    wine "$exe" --display=none picture.webp </dev/null >/dev/null 2>webp.err
    status=$?
    [ "$status" -eq 1 ] || fail "a WebP without a decoder: status $status, not 1"
    [ "$(wc -l <webp.err)" -eq 1 ] || fail "a WebP without a decoder: not one line: $(cat webp.err)"
    grep -q "WebP" webp.err || fail "a WebP without a decoder: $(cat webp.err)"
fi

[ "$failures" -eq 0 ] && echo "pictures through the Windows Imaging Component as on Linux: all passed"
