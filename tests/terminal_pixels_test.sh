#!/bin/sh
# The pixel modes in real terminals under an X server of the test's own:
# xterm as a VT340 (sixel) and kitty (kitty graphics), each also with tmux
# in front passing the pictures through, mlterm (sixel) and foot (sixel,
# under weston nested in the X server), 80 x 30 cells,
# vgaview run in each on a test card of flat patches and on the sample
# picture. The screen is photographed until the picture is there and every
# pixel compared, within 2 a channel, with the screen capture at the key
# wait scaled to the picture's size by nearest neighbour, by pixel centres
# (ImageMagick's point filter; xterm, kitty and foot draw 1 : 1);
# then a key, and the terminal's screen is left with no image, its
# keyboard with no reply left unread. And Debian's plain xterm, TERM=xterm
# (8 colours in terminfo) and no COLORTERM: half blocks in the exact colours,
# as xterm answered that it has direct colour.
#   terminal_pixels_test.sh VGAVIEW
set -u
. "$(dirname "$0")/support/script_helpers.sh"
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$(dirname "$0")/../samples" && pwd)
for tool in xterm kitty mlterm foot weston import xdotool tmux; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
# Whatever runs this: the terminals here are the test's own.
unset TMUX COLORTERM
make_work_folder
start_x_server
# The terminals' caches and settings (kitty's, Mesa's) in the work folder,
# not the person's home.
mkdir "$work/home"
HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_CONFIG_HOME=$work/home/.config
export HOME XDG_CACHE_HOME XDG_CONFIG_HOME

mkdir "$work/card" "$work/sample"
cp "$samples/train.tga" "$work/sample/train.tga"
# 8 x 5 patches of 40 x 40, each its own colour.
perl -e 'print "\0\0\2", "\0" x 9, pack("vvCC", 320, 200, 24, 0);
    for $y (0 .. 199) { for $x (0 .. 319) {
        $p = int($y / 40) * 8 + int($x / 40);
        print pack("CCC", ($p * 97) % 256, ($p * 53) % 256, ($p * 31 + 40) % 256) } }' \
    >"$work/card/train.tga"

# What runs in the terminal: vgaview once the terminal answers, then what
# the keyboard still holds once it has ended, read for half a second. A
# person starts vgaview at a prompt, in a terminal long since up; started
# with it here, on a loaded machine kitty answered the view's questions
# after the view's 0.3 s, and the view took the late replies for a key.
cat >"$work/inner.sh" <<'INNER'
cd "$1" || exit
settings=$(stty -g)
stty -icanon -echo min 0 time 10
printf '\033[c' >/dev/tty
reply=""
tries=0
until case $reply in *c) true ;; *) false ;; esac; do
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || break
    reply=$reply$(dd bs=1 count=1 2>/dev/null </dev/tty)
done
stty "$settings"
"$2" --display=terminal --capture="$3" </dev/tty &
echo $! >"$3/pid"
# The shell's word on a signal ("Terminated") not written where the picture was.
wait $! 2>/dev/null
echo $? >"$3/status"
stty -icanon -echo min 0 time 5
dd bs=1 count=1000 2>/dev/null >"$3/leftover"
# The cursor on the last line, clear of where the picture was.
printf '\033[30;1H' >/dev/tty
touch "$3/done"
sleep 60
INNER

# The picture's place on the screen: x, y, and its size.
# Differs: how many channels of the two raw RGB files differ by more than 2.
differing() {
    perl -e 'local $/; open A, "<", $ARGV[0] or die; open B, "<", $ARGV[1] or die;
        @a = unpack "C*", <A>; @b = unpack "C*", <B>; @a == @b or die "sizes";
        $n = 0; for $i (0 .. $#a) { $n++ if abs($a[$i] - $b[$i]) > 2 } print $n' "$1" "$2"
}
photograph() { # x, y, shot, size
    import -window root -crop "$4+$1+$2" +repage -depth 8 "rgb:$3"
}
# The screen capture $1 at size $2, as the view scales it, into $3.
scaled() { convert "$1" -filter point -resize "$2!" -depth 8 "rgb:$3"; }
picture_shown() { # x, y, size: the photograph held to $run/expected.rgb
    photograph "$1" "$2" "$run/shot.rgb" "$3" &&
        [ "$(differing "$run/shot.rgb" "$run/expected.rgb")" -eq 0 ]
}

# $1 name, $2 picture folder, $3 x, $4 y, $5 the picture's size, $6 how it
# ends: key, or TERM or INT (Ctrl-C) for the signal, then the terminal's
# command line.
check_terminal() {
    name=$1 pictures=$2 x=$3 y=$4 size=$5 ending=$6
    shift 6
    run="$work/$name-$(basename "$pictures")-$ending"
    mkdir "$run"
    echo "- $name, $(basename "$pictures"): every pixel, then $ending and the terminal as it was"
    "$@" sh "$work/inner.sh" "$pictures" "$vgaview" "$run" >"$run/terminal.log" 2>&1 &
    viewer=$!
    if ! wait_for 150 test -s "$run/wait.png"; then
        fail "$name: no key wait: $(cat "$run/terminal.log")"
        kill "$viewer"
        return
    fi
    scaled "$run/wait.png" "$size" "$run/expected.rgb"
    if ! wait_for 300 picture_shown "$x" "$y" "$size"; then
        photograph "$x" "$y" "$run/shot.rgb" "$size"
        fail "$name: $(differing "$run/shot.rgb" "$run/expected.rgb") channels differ by more than 2"
        convert -size "$size" -depth 8 "rgb:$run/shot.rgb" "$run/shot.png"
    fi
    if [ "$ending" = key ]; then
        xdotool key space
        status=0
    else
        kill -"$ending" "$(cat "$run/pid")"
        # 128 + SIGTERM's 15; the machine's interruption for SIGINT.
        status=143
        [ "$ending" = INT ] && status=255
    fi
    wait_for 50 test -e "$run/done" || fail "$name: vgaview did not end on $ending"
    [ "$(cat "$run/status" 2>/dev/null)" = $status ] ||
        fail "$name: status $(cat "$run/status" 2>/dev/null), not $status"
    [ -s "$run/leftover" ] && fail "$name: left for the shell: $(od -c "$run/leftover" | head -n 3)"
    # The image gone: the picture's place all in one colour, the terminal's own.
    colours=$(import -window root -crop "$size+$x+$y" +repage -format %k info:)
    [ "$colours" = 1 ] || fail "$name: $colours colours left where the picture was"
    kill "$viewer"
    wait "$viewer" 2>/dev/null
    viewer=""
}

# tmux with its socket in the work folder, passing pictures through.
printf 'set -g status off\nset -g allow-passthrough on\n' >"$work/tmux.conf"

# Half blocks of 10 x 10 pixels from (3, 3), 80 x 60 of them for the 320 x
# 200 screen: the colour at the middle of each patch's middle half block.
echo "- plain xterm, TERM=xterm: half blocks in the DAC's exact colours"
run="$work/plain-xterm"
mkdir "$run"
xterm -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e \
    sh "$work/inner.sh" "$work/card" "$vgaview" "$run" >"$run/terminal.log" 2>&1 &
viewer=$!
if wait_for 150 test -s "$run/wait.png"; then
    patches() {
        for y in 20 60 100 140 180; do
            for x in 20 60 100 140 180 220 260 300; do
                column=$((x / 4)) line=$((y * 60 / 200))
                echo "$x $y $((8 + column * 10)) $((8 + line * 10))"
            done
        done
    }
    colours_right() {
        import -window root -depth 8 "$run/shot.png" &&
            patches | while read -r x y shotX shotY; do
                want=$(convert "$run/wait.png" -depth 8 -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$x+$y" info:)
                got=$(convert "$run/shot.png" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$shotX+$shotY" info:)
                echo "$want $got"
            done | perl -ane '$bad++ if grep { abs($F[$_] - $F[$_ + 3]) > 2 } 0 .. 2; END { exit($bad ? 1 : 0) }'
    }
    wait_for 300 colours_right || fail "plain xterm: the patches are not in their colours"
else
    fail "plain xterm: no key wait: $(cat "$run/terminal.log")"
fi
xdotool key space
wait_for 50 test -e "$run/done" || fail "plain xterm: vgaview did not end on a key"
[ -s "$run/leftover" ] && fail "plain xterm: left for the shell: $(od -c "$run/leftover" | head -n 3)"
kill "$viewer"
wait "$viewer" 2>/dev/null
viewer=""

for pictures in "$work/card" "$work/sample"; do
    # xterm's text area from (3, 3), cells 10 x 20: the image 800 x 580, the
    # picture 773 x 579 at (10, 0) in it.
    check_terminal xterm "$pictures" 13 3 773x579 key \
        xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e
    # mlterm's from (16, 2) (its scroll bar), cells 10 x 19: the image 800 x
    # 551, the picture 734 x 550 at (30, 0) in it.
    check_terminal mlterm "$pictures" 46 2 734x550 key mlterm -g 80x30+0+0 -e
    # kitty's from (0, 0), cells 9 x 18: the image 720 x 522, the picture
    # 696 x 522 at (9, 0).
    check_terminal kitty "$pictures" 9 0 696x522 key \
        kitty --config NONE -o initial_window_width=80c -o initial_window_height=30c \
        -o remember_window_size=no -o font_size=11
done

# xterm as a VT340 in its own font, cells 6 x 13: the image 480 x 377, the
# picture 480 x 360 (320 x 240 would fill 44 % of it). Its window is
# smaller than the others: the pointer in it, so that it has the keyboard.
xdotool mousemove 200 200
check_terminal xterm-own-font "$work/card" 3 3 480x360 key \
    xterm -ti vt340 -geometry 80x30+0+0 -e

# The picture building up as it is read: the card through a FIFO, its lower
# 100 rows a row each 10 ms, then a pause. Photographs taken meanwhile each
# show the lower rows drawn and the top still entry 0 (black), never a blank
# frame: every pixel either the finished picture's or black.
partly_drawn() { # SHOT EXPECTED WIDTH HEIGHT: the bottom line drawn, the top not, nothing else
    perl -e '($w, $h) = @ARGV[2, 3]; local $/; open A, "<", $ARGV[0] or die; open B, "<", $ARGV[1] or die;
        @a = unpack "C*", <A>; @b = unpack "C*", <B>; @a == @b or die "sizes";
        $near = sub { abs($_[0] - $_[1]) <= 2 };
        for $i (0 .. $w * $h - 1) {
            $same = $black = 1;
            for $c (0 .. 2) {
                $same &&= $near->($a[3 * $i + $c], $b[3 * $i + $c]);
                $black &&= $a[3 * $i + $c] <= 2;
            }
            exit 1 unless $same || $black;
            exit 1 if $i >= $w * ($h - 1) && !$same;
            exit 1 if $i < $w && !$black;
        }' "$1" "$2" "$3" "$4"
}
check_building() { # name, x, y, size, then the terminal's command line
    name=$1 x=$2 y=$3 size=$4
    shift 4
    width=${size%x*} height=${size#*x}
    run="$work/$name-building"
    mkdir "$run" "$run/pictures"
    echo "- $name: the picture builds up from the bottom as it is read, no blank frame"
    mkfifo "$run/pictures/train.tga"
    perl -e '$| = 1; open P, "<", $ARGV[0] or die; read P, $_, 18; print;
        for (1 .. 100) { read P, $_, 960; print; select undef, undef, undef, 0.01 }
        select undef, undef, undef, 0.1 until -e $ARGV[1] or $waited++ > 200;
        local $/; print <P>' "$work/card/train.tga" "$run/go" >"$run/pictures/train.tga" &
    feeder=$!
    "$@" sh "$work/inner.sh" "$run/pictures" "$vgaview" "$run" >"$run/terminal.log" 2>&1 &
    viewer=$!
    # Half the picture is in; what it shows is held to the finished picture later.
    wait_for 100 sh -c "import -window root -crop ${width}x1+$x+$((y + height - 1)) +repage -format %k info: |
        grep -qv '^1\$'" || fail "$name: the lower rows never came"
    for shot in 1 2 3 4 5; do
        photograph "$x" "$y" "$run/shot$shot.rgb" "$size"
        sleep 0.1
    done
    touch "$run/go"
    if wait_for 150 test -s "$run/wait.png"; then
        scaled "$run/wait.png" "$size" "$run/expected.rgb"
        for shot in 1 2 3 4 5; do
            partly_drawn "$run/shot$shot.rgb" "$run/expected.rgb" "$width" "$height" ||
                fail "$name: photograph $shot is not the lower rows drawn and the rest black"
        done
    else
        fail "$name: no key wait: $(cat "$run/terminal.log")"
    fi
    wait "$feeder"
    xdotool key space
    wait_for 50 test -e "$run/done" || fail "$name: vgaview did not end on a key"
    kill "$viewer"
    wait "$viewer" 2>/dev/null
    viewer=""
}
check_building xterm 13 3 773x579 \
    xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e
check_building kitty 9 0 696x522 \
    kitty --config NONE -o initial_window_width=80c -o initial_window_height=30c \
    -o remember_window_size=no -o font_size=11

# tmux in front, passing the questions and the pictures through: the card,
# 3 s after tmux starts, since on a loaded machine a tmux that had just
# taken its terminal passed the replies back later than the view's 0.3 s.
# A server each: a loaded machine's last one may still be ending when the
# next terminal's tmux looks for one.
check_terminal xterm-tmux "$work/card" 13 3 773x579 key \
    xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 \
    -e tmux -S "$work/xterm-tmux.socket" -f "$work/tmux.conf" new-session \
    sh -c 'sleep 3; exec "$@"' later
tmux -S "$work/xterm-tmux.socket" kill-server 2>/dev/null
check_terminal kitty-tmux "$work/card" 9 0 696x522 key \
    kitty --config NONE -o initial_window_width=80c -o initial_window_height=30c \
    -o remember_window_size=no -o font_size=11 \
    tmux -S "$work/kitty-tmux.socket" -f "$work/tmux.conf" new-session \
    sh -c 'sleep 3; exec "$@"' later
tmux -S "$work/kitty-tmux.socket" kill-server 2>/dev/null

# A resize draws all anew at the new size: xterm made 100 x 40 cells, the
# image 1000 x 780, the picture 960 x 720 at (20, 20) in it (3 times: 92 %
# of the 1000 x 750 that would fit).
echo "- xterm resized to 100 x 40: every pixel at the new size"
run="$work/xterm-resized"
mkdir "$run"
xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e \
    sh "$work/inner.sh" "$work/card" "$vgaview" "$run" >"$run/terminal.log" 2>&1 &
viewer=$!
if wait_for 150 test -s "$run/wait.png"; then
    xdotool search --pid "$viewer" | while read -r window; do
        xdotool windowsize "$window" $((100 * 10 + 4)) $((40 * 20 + 4))
    done
    scaled "$run/wait.png" 960x720 "$run/expected.rgb"
    wait_for 300 picture_shown 23 23 960x720 ||
        fail "resized: $(differing "$run/shot.rgb" "$run/expected.rgb") channels differ by more than 2"
else
    fail "resized: no key wait: $(cat "$run/terminal.log")"
fi
xdotool key space
wait_for 50 test -e "$run/done" || fail "resized: vgaview did not end on a key"
kill "$viewer"
wait "$viewer" 2>/dev/null
viewer=""

# A failure leaves the picture drawn so far on the normal screen, in pixels
# still, from the cursor (here the top left), sized as the half blocks were
# to leave four rows: in xterm (26 rows of 20) 693 x 519, in kitty (26 rows
# of 18) 624 x 468.
mkdir "$work/short"
head -c $((18 + 960 * 120 + 50)) "$work/card/train.tga" >"$work/short/train.tga"
check_failure() { # name, x, y, width, height, then the terminal's command line
    name=$1 x=$2 y=$3 width=$4 height=$5
    shift 5
    run="$work/$name-failure"
    mkdir "$run"
    echo "- $name, a file too short: the picture so far left in pixels, status 100"
    "$@" sh "$work/inner.sh" "$work/short" "$vgaview" "$run" >"$run/terminal.log" 2>&1 &
    viewer=$!
    wait_for 150 test -e "$run/done" || fail "$name: vgaview did not end"
    [ "$(cat "$run/status" 2>/dev/null)" = 100 ] ||
        fail "$name: status $(cat "$run/status" 2>/dev/null), not 100"
    if [ -s "$run/exit.png" ]; then
        scaled "$run/exit.png" "${width}x$height" "$run/expected.rgb"
        wait_for 300 picture_shown "$x" "$y" "${width}x$height" ||
            fail "$name: $(differing "$run/shot.rgb" "$run/expected.rgb") channels differ by more than 2"
    else
        fail "$name: no exit.png: $(cat "$run/terminal.log")"
    fi
    [ -s "$run/leftover" ] && fail "$name: left for the shell: $(od -c "$run/leftover" | head -n 3)"
    kill "$viewer"
    wait "$viewer" 2>/dev/null
    viewer=""
}
check_failure xterm 3 3 693 519 \
    xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e
check_failure kitty 0 0 624 468 \
    kitty --config NONE -o initial_window_width=80c -o initial_window_height=30c \
    -o remember_window_size=no -o font_size=11

# A locale that is not UTF-8 needs no half block: still every pixel.
check_terminal xterm-LC_ALL=C "$work/card" 13 3 773x579 key \
    env LC_ALL=C xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e

# Ended by a signal, the terminal is given back all the same; by Ctrl-C's,
# the picture gone, as the screen was before the run.
for ending in TERM INT; do
    check_terminal xterm "$work/card" 13 3 773x579 "$ending" \
        xterm -ti vt340 -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e
    check_terminal kitty "$work/card" 9 0 696x522 "$ending" \
        kitty --config NONE -o initial_window_width=80c -o initial_window_height=30c \
        -o remember_window_size=no -o font_size=11
done

# foot, Wayland's alone: weston nested in this X server (its x11 backend;
# its headless one has no seat for foot), kiosk-shell making foot full
# screen on its 800 x 570 output, cells 10 x 19 with no padding: 80 x 30,
# the image 800 x 551, the picture 734 x 550 at (30, 0) in it. Last, as weston's
# window stays over the others while it runs. The X pointer in the output's
# bottom right corner: weston draws its cursor there, clear of the picture.
xdotool mousemove 790 555
printf '[main]\nfont=DejaVu Sans Mono:pixelsize=16\ndpi-aware=no\npad=0x0\n' >"$work/foot.ini"
if ! start_nested_weston --width=800 --height=570 --use-pixman --shell=kiosk-shell.so; then
    fail "foot: weston did not start, or its window took no keyboard: $(cat "$work/weston.log")"
else
    # The keys typed go to weston's window, and from it to foot.
    eval "$(xdotool getwindowgeometry --shell "$output")"
    for pictures in "$work/card" "$work/sample"; do
        check_terminal foot "$pictures" $((X + 30)) "$Y" 734x550 key \
            env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-vgaview \
            foot --config="$work/foot.ini"
    done
fi

[ "$failures" -eq 0 ] && echo "terminal pixels: all passed"
[ "$failures" -eq 0 ]
