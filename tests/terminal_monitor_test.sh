#!/bin/sh
# The terminal view, for real: a tmux server of its own, an 80 x 30 pane
# running a shell, vgaview started there; capture-pane -e shows the colours.
# The picture file is one colour, (R, G, B) = (200, 100, 50): the lower band
# is (219, 109, 0), xterm 166, and the brightened upper band (255, 182, 85),
# xterm 215. In 80 x 30 cells the picture is 80 x 60 half cells: rows 0-14
# are the upper band, 15-29 the lower.
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
# Its socket in the work folder, so that nothing is left in /tmp.
tmux="tmux -S $work/tmux.socket -f /dev/null"
at_end="$tmux kill-server 2>/dev/null"

mkdir "$work/full" "$work/short"
one_colour_picture "$work/full/train.tga"
# The header and 120 rows and a bit: screen rows 199 to 80 are drawn, then report 100.
one_colour_picture "$work/short/train.tga" $((320 * 120 + 50))

screen() { $tmux capture-pane -p -t view; }
# Each line of the pane as its count of cells and the colours they are drawn
# in, "top/bottom" in SGR form (a lower half block's background and
# foreground, a coloured space's background twice) or "left|right" (a left
# half block's foreground and background). capture-pane -e gives a colour only
# where it changes, so the state runs on from line to line.
cells() {
    $tmux capture-pane -e -N -p -t view | perl -CS -ne '
        BEGIN { $f = $b = "" }
        chomp; my %seen; my $n = 0;
        while (/\G(?:\e\[([0-9;]*)m|(.))/gc) {
            if (defined $1) {
                my @p = split /;/, $1; @p = (0) unless @p;
                while (@p) {
                    my $c = shift @p;
                    if ($c == 0) { $f = $b = "" }
                    elsif ($c == 38 || $c == 48) {
                        my $m = shift @p;
                        my $v = $m == 2 ? join(";", 2, splice(@p, 0, 3)) : "5;" . shift(@p);
                        if ($c == 38) { $f = $v } else { $b = $v }
                    }
                    elsif ($c == 39) { $f = "" } elsif ($c == 49) { $b = "" }
                    elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $f = "a$c" }
                    elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $b = "a" . ($c - 10) }
                }
            } elsif ($2 eq "\x{2584}") { $n++; $seen{"$b/$f"} = 1 } # lower half block
            elsif ($2 eq "\x{258C}") { $n++; $seen{"$f|$b"} = 1 } # left half block
            elsif ($2 eq " " && $b ne "") { $n++; $seen{"$b/$b"} = 1 } # a space: its background
        }
        print $n, " ", join(",", sort keys %seen), "\n"'
}
line() { cells | sed -n "$1p"; }
# Whether line $1 holds $3 half blocks (80 unless given), all in colour $2.
line_is() { [ "$(line "$1")" = "${3:-80} $2/$2" ]; }
run() { $tmux send-keys -t view "$1" Enter; }
# The view is up, its bottom line in colour $1: in the alternate screen, so
# not a picture an earlier run left on the normal screen.
view_up() { [ "$($tmux display -p -t view '#{alternate_on}')" = 1 ] && line_is 30 "$1"; }
status_shown() { screen | grep -q "^status=$1\$"; }
no_stray_modes() {
    modes=$($tmux display -p -t view '#{alternate_on}#{cursor_flag}#{keypad_flag}#{keypad_cursor_flag}#{mouse_any_flag}#{insert_flag}')
    [ "$modes" = "010000" ] || { fail "$1: pane modes $modes, not 010000"; return; }
    run "clear; stty -a | grep -o -w -e '-\?icanon' -e '-\?echo' -e '-\?isig' -e '-\?icrnl' | tr '\n' ' '; echo"
    wait_for 50 sh -c "$tmux capture-pane -p -t view | grep -q icrnl" || fail "$1: no stty answer"
    [ "$(screen | grep icrnl)" = "icrnl isig icanon echo" ] ||
        fail "$1: terminal modes left: $(screen | grep icrnl)"
}

# One server and one shell for every case: a server whose last session is
# killed may still be going when the next one is asked for.
$tmux new-session -d -s view -x 80 -y 30 \
    "exec env -i PATH='$PATH' HOME='$work' TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' sh"
$tmux set -g status off
wait_for 50 sh -c "$tmux capture-pane -p -t view | grep -q '^\\$'" || fail "no shell prompt"

for colours in truecolor 256; do
    # Line 15's bottom half cell is screen rows 96 2/3 to 100, the last 3/10
    # of it the lower band's row 99: (244, 160, 60), in 256 colours xterm 215.
    if [ "$colours" = truecolor ]; then
        upper="2;255;182;85" lower="2;219;109;0" black="2;0;0;0" boundary="2;244;160;60"
    else
        upper="5;215" lower="5;166" black="5;16" boundary="5;215"
    fi
    echo "- $colours: both bands, Space ends it with 0, the terminal as it was"
    run "clear; cd '$work/full' && COLORTERM=$colours VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
    wait_for 100 view_up "$lower" || fail "$colours: bottom line: $(line 30)"
    line_is 1 "$upper" || fail "$colours: top line: $(line 1)"
    [ "$(line 15)" = "80 $upper/$boundary" ] || fail "$colours: line 15: $(line 15)"
    line_is 16 "$lower" || fail "$colours: line 16: $(line 16)"
    [ "$($tmux display -p -t view '#{alternate_on}#{cursor_flag}')" = "10" ] ||
        fail "$colours: not in the alternate screen with the cursor hidden"
    $tmux send-keys -t view Space
    wait_for 100 status_shown 0 || fail "$colours: Space did not end it with 0: $(screen | grep status)"
    no_stray_modes "$colours"
done

echo "- inside tmux, which passes nothing through: half blocks, nothing else on the screen"
run "clear; cd '$work/full' && TMUX='$work/tmux.socket,1,0' VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 view_up "5;166" || fail "tmux: bottom line: $(line 30)"
for number in 1 15; do
    line_is "$number" "5;215" || fail "tmux: line $number: $(line "$number")"
done
$tmux send-keys -t view Space
wait_for 100 status_shown 0 || fail "tmux: Space did not end it with 0: $(screen | grep status)"
# tmux's passthrough off, as by default: one line says which setting shows every pixel.
[ "$(screen | grep -c '^vgaview: .*allow-passthrough on')" = 1 ] ||
    fail "tmux: not one line naming allow-passthrough: $(screen | grep -v '^$' | tail -n 3)"
no_stray_modes "tmux"

# Another tmux, whose client has 24-bit colour by its terminal-overrides (Tc),
# the view run in a pane of it as TMUX says: 24-bit colour. Its client on a
# pseudo-terminal of script's own, its keyboard a FIFO nothing is written to.
other="tmux -S $work/other.socket -f /dev/null"
at_end="$at_end; $other kill-server 2>/dev/null"
$other new-session -d -s other -x 80 -y 30 "sleep 600"
$other set -s terminal-overrides 'xterm-256color:Tc'
mkfifo "$work/no-keys"
TERM=xterm-256color script -qfc "$other attach -t other" /dev/null <"$work/no-keys" >/dev/null 2>&1 &
exec 9>"$work/no-keys"
client_attached() { [ "$($other list-clients -F '#{client_termfeatures}' | grep -c RGB)" = 1 ]; }
wait_for 100 client_attached || fail "tmux with Tc: no client with RGB: $($other list-clients -F '#{client_termfeatures}')"
for passthrough in off on; do
    $other set -g allow-passthrough "$passthrough"
    echo "- inside tmux with Tc, passthrough $passthrough: 24-bit colour"
    run "clear; cd '$work/full' && TMUX='$work/other.socket,1,0' VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
    wait_for 100 view_up "2;219;109;0" || fail "tmux with Tc, $passthrough: bottom line: $(line 30)"
    line_is 1 "2;255;182;85" || fail "tmux with Tc, $passthrough: top line: $(line 1)"
    $tmux send-keys -t view Space
    wait_for 100 status_shown 0 || fail "tmux with Tc, $passthrough: not ended with 0"
    said=$(screen | grep -c '^vgaview: .*allow-passthrough on')
    [ "$said" = "$([ "$passthrough" = off ] && echo 1 || echo 0)" ] ||
        fail "tmux with Tc, $passthrough: $said lines naming allow-passthrough"
    no_stray_modes "tmux with Tc, $passthrough"
done

# libtinfo is loaded by the view that asks terminfo, the dynamic linker's
# log shows, and not by a headless run at the same terminal.
loaded_tinfo() { cat "$work/$1".* 2>/dev/null | grep -q 'file=libtinfo\.so'; }
echo "- TERM=linux: terminfo's 8 colours, the lower band brown, the upper light grey"
run "clear; cd '$work/full' && TERM=linux LD_DEBUG=files LD_DEBUG_OUTPUT='$work/ld-terminal' VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 line_is 30 "a33" || fail "linux: bottom line: $(line 30)"
line_is 1 "a37" || fail "linux: top line: $(line 1)"
$tmux send-keys -t view Space
wait_for 100 status_shown 0 || fail "linux: Space did not end it with 0: $(screen | grep status)"
loaded_tinfo ld-terminal || fail "linux: libtinfo was not loaded"

echo "- headless at the terminal: libtinfo not loaded"
# Its own status line: the last case's "status=0" may still be on the screen.
run "clear; cd '$work/full' && LD_DEBUG=files LD_DEBUG_OUTPUT='$work/ld-none' VGAVIEW_DISPLAY=none '$vgaview' </dev/null; echo headless=\$?"
wait_for 100 sh -c "$tmux capture-pane -p -t view | grep -q '^headless=0\$'" ||
    fail "headless: not status 0: $(screen | grep headless=)"
ls "$work"/ld-none.* >/dev/null 2>&1 || fail "headless: no log from the dynamic linker"
loaded_tinfo ld-none && fail "headless: libtinfo was loaded"

echo "- a failure leaves the partial picture and the report below it"
run "clear; cd '$work/short' && VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 status_shown 100 || fail "short file: not status 100: $(screen | tail -n 4)"
report=$(screen | grep -n '^Runtime error 100 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.$' | cut -d: -f1)
if [ -z "$report" ]; then
    fail "no report on the screen: $(screen | tail -n 4)"
else
    # The picture left is 69 x 26 cells (room for the command line above, the
    # report, the line in words and a prompt below): its top line is the
    # report as the PC's screen shows it, in entry 0Fh (0, 109, 255) on
    # undrawn rows, entry 0, each half cell the mean of what it covers, so
    # the letters' strokes show as shades of blue; its second of undrawn
    # rows; its last of the lower band.
    top=$(line $((report - 26)))
    shades=$(echo "$top" | tr ' ,' '\n' | grep -c '[/|]')
    case $top in
    "69 "*"$black/$black"*) [ "$shades" -ge 8 ] || fail "picture's top line, the report faint: $top" ;;
    *) fail "picture's top line: $top" ;;
    esac
    line_is $((report - 25)) "$black" 69 || fail "picture's second line: $(line $((report - 25)))"
    line_is $((report - 1)) "$lower" 69 || fail "line above the report: $(line $((report - 1)))"
    # Standard error is the terminal: the report is followed by what it means.
    explained="vgaview: train.tga: too short in $(cd "$work/short" && pwd -P) (error 100)"
    [ "$(screen | sed -n "$((report + 1))p")" = "$explained" ] ||
        fail "no line in words below the report: $(screen | sed -n "$((report + 1))p")"
fi
no_stray_modes "failure"

# Ended by the person, the screen is as it was before the run (cleared by
# the command line's clear), then what the program wrote and the status; no
# picture on the screen nor in its scrollback.
# Lines with any of the half blocks: upper, lower, left.
half_block_lines() {
    grep -c -e "$(printf '\342\226\200')" -e "$(printf '\342\226\204')" -e "$(printf '\342\226\214')"
}
half_blocks_kept() { $tmux capture-pane -p -S - -t view | half_block_lines; }
as_before() { # what the run wrote between its command line and the status
    [ "$(screen | grep -v '^$' | head -n 3 | tr '\n' '|')" = "$2status=255|\$|" ] ||
        fail "$1: not the screen as before: $(screen | grep -v '^$' | head -n 5 | tr '\n' '|')"
    [ "$(half_blocks_kept)" -eq 0 ] || fail "$1: $(half_blocks_kept) lines of the picture kept"
}

echo "- Ctrl-\\ is the break key: ^C at the cursor, status 255, the screen as before"
run "clear; cd '$work/full' && VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 view_up "$lower" || fail "break: no picture"
# shellcheck disable=SC1003 # tmux's name of Ctrl-backslash
$tmux send-keys -t view 'C-\'
wait_for 100 status_shown 255 || fail "Ctrl-\\: not status 255: $(screen | tail -n 3)"
screen | grep -q '^\^C$' || fail "Ctrl-\\: no ^C line: $(screen | tail -n 3)"
as_before "Ctrl-\\" "^C|"
no_stray_modes "break key"

echo "- Ctrl-C stays the system's interruption: status 255, the screen as before"
run "clear; cd '$work/full' && VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 view_up "$lower" || fail "interruption: no picture"
$tmux send-keys -t view C-c
wait_for 100 status_shown 255 || fail "Ctrl-C: not status 255: $(screen | tail -n 3)"
as_before "Ctrl-C" ""
no_stray_modes "Ctrl-C"

# The picture from a FIFO whose writer stalls after 100 rows: the view goes on
# drawing while the read waits, so the rows read are shown, and Ctrl-C ends
# the run then, the writer still there.
echo "- a read that waits: the rows so far shown, Ctrl-C ends it with 255"
mkdir "$work/fifo"
mkfifo "$work/fifo/train.tga"
perl -e '$| = 1; print "\0" x 18, "\x32\x64\xc8" x (320 * 100); sleep 600' >"$work/fifo/train.tga" &
writer=$!
at_end="$at_end; kill $writer 2>/dev/null"
run "clear; cd '$work/fifo' && VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
# Screen rows 100 to 199 are lines 16 to 30; the upper band never came.
wait_for 100 sh -c "[ \"\$($tmux display -p -t view '#{alternate_on}')\" = 1 ]" || fail "FIFO: no view"
wait_for 100 line_is 16 "$lower" || fail "FIFO: line 16, the last row read: $(line 16)"
line_is 30 "$lower" || fail "FIFO: line 30: $(line 30)"
line_is 1 "$upper" && fail "FIFO: the upper band shown, never read"
$tmux send-keys -t view C-c
wait_for 100 status_shown 255 || fail "FIFO: Ctrl-C: not status 255: $(screen | tail -n 3)"
kill -0 "$writer" 2>/dev/null || fail "FIFO: the writer had gone: not a wait"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
no_stray_modes "FIFO"

# Ending signals and crash signals alike: the terminal is put back, then the
# signal takes its usual course (status 128 + its number).
for signal in TERM:143 HUP:129 SEGV:139 ABRT:134 BUS:135 USR1:138 USR2:140 ALRM:142 PIPE:141 \
    VTALRM:154 PROF:155 XCPU:152 XFSZ:153; do
    name=${signal%:*} expected=${signal#*:}
    echo "- SIG$name: the terminal restored, status $expected"
    run "clear; cd '$work/full' && VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
    wait_for 100 view_up "$lower" || fail "SIG$name: no picture"
    shell=$($tmux display -p -t view '#{pane_pid}')
    kill -"$name" "$(ps -o pid= --ppid "$shell" | head -n 1)"
    wait_for 100 status_shown "$expected" || fail "SIG$name: not status $expected: $(screen | tail -n 3)"
    no_stray_modes "SIG$name"
done

echo "- a capture not written: its message after the view has gone, status 73"
mkdir -p "$work/blocked/wait.png/inside"
run "clear; cd '$work/full' && VGAVIEW_CAPTURE='$work/blocked' VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
wait_for 100 view_up "5;166" || fail "capture: no picture"
$tmux send-keys -t view Space
wait_for 100 status_shown 73 || fail "capture: not status 73: $(screen | tail -n 3)"
screen | grep -q "^vgaview: capture: /" ||
    fail "capture: no message on the screen: $(screen | tail -n 3)"
no_stray_modes "capture"

echo "- two pictures: one after the other in the one view, a key between; a skipped one told after"
mkdir "$work/two"
cp "$work/full/train.tga" "$work/two/first.tga"
# (R, G, B) = (50, 100, 200): the lower band (36, 109, 255), the upper (109, 182, 255).
perl -e 'print "\0" x 18, "\xc8\x64\x32" x 64000' >"$work/two/blue.tga"
printf '\211PNG\r\n\032\nxx' >"$work/two/bad.png"
run "clear; cd '$work/two' && COLORTERM=truecolor VGAVIEW_DISPLAY=terminal '$vgaview' first.tga bad.png blue.tga; echo status=\$?"
wait_for 100 view_up "2;219;109;0" || fail "two: no first picture: $(line 30)"
$tmux send-keys -t view Space
wait_for 100 view_up "2;36;109;255" || fail "two: no second picture in the view: $(line 30)"
line_is 1 "2;109;182;255" || fail "two: second picture's top line: $(line 1)"
$tmux send-keys -t view Space
wait_for 100 status_shown 1 || fail "two: not status 1: $(screen | grep -v '^$' | tail -n 3)"
[ "$(screen | grep -c skipped)" = 1 ] &&
    screen | grep -qx "vgaview: bad.png: the PNG cannot be decoded (the file ends early); skipped" ||
    fail "two: the skipped picture not told once after the view: $(screen | grep -v '^$' | tail -n 3)"
no_stray_modes "two pictures"
# shellcheck disable=SC1003 # tmux's name of Ctrl-backslash
for key in C-c 'C-\'; do
    echo "- two pictures: $key at the first ends them both with 255"
    rm -rf "$work/two/capture"
    mkdir "$work/two/capture"
    run "clear; cd '$work/two' && COLORTERM=truecolor VGAVIEW_DISPLAY=terminal VGAVIEW_CAPTURE=capture '$vgaview' first.tga blue.tga; echo status=\$?"
    wait_for 100 view_up "2;219;109;0" || fail "$key: no first picture: $(line 30)"
    $tmux send-keys -t view "$key"
    wait_for 100 status_shown 255 || fail "$key: not status 255: $(screen | grep -v '^$' | tail -n 3)"
    [ -e "$work/two/capture/2" ] && fail "$key: the second picture was run"
    no_stray_modes "two pictures, $key"
done

vgaview_gone() { [ -z "$(ps -o pid= --ppid "$($tmux display -p -t view '#{pane_pid}')")" ]; }
half_blocks() { $tmux capture-pane -p -t view | half_block_lines; }
# Job control: Ctrl-Z and a SIGTSTP from outside give the terminal back and
# stop; fg takes it again, the whole picture redrawn, the keyboard raw.
for how in ctrl-z kill; do
    echo "- suspended by $how: the terminal given back; fg draws it all again"
    run "clear; cd '$work/full' && VGAVIEW_DISPLAY=terminal '$vgaview'"
    wait_for 100 view_up "5;166" || fail "$how: no picture"
    if [ "$how" = ctrl-z ]; then
        $tmux send-keys -t view C-z
    else
        shell=$($tmux display -p -t view '#{pane_pid}')
        kill -TSTP "$(ps -o pid= --ppid "$shell" | head -n 1)"
    fi
    wait_for 100 sh -c "[ \"\$($tmux display -p -t view '#{alternate_on}#{cursor_flag}')\" = 01 ]" ||
        fail "$how: not back on the main screen with the cursor shown"
    no_stray_modes "$how"
    run "clear; fg"
    wait_for 100 view_up "5;166" || fail "$how: fg did not redraw: $(line 30)"
    line_is 1 "5;215" || fail "$how: fg did not redraw the top: $(line 1)"
    [ "$($tmux display -p -t view '#{alternate_on}#{cursor_flag}')" = "10" ] ||
        fail "$how: fg did not take the alternate screen again"
    $tmux send-keys -t view Space
    # Keys typed before vgaview has ended would be its own, or echoed early.
    wait_for 100 vgaview_gone || fail "$how: vgaview did not end"
    run "echo status=\$?"
    wait_for 100 status_shown 0 || fail "$how: Space after fg did not end it with 0: $(screen | grep -v '^$' | tail -n 3)"
    no_stray_modes "$how, after fg"
done

# A locale that is not UTF-8: no half block is sent; each cell a space in
# its colour, the same cells as before.
for locale in C POSIX; do
    echo "- LC_ALL=$locale: cells of coloured spaces, no half blocks"
    run "clear; cd '$work/full' && LC_ALL=$locale VGAVIEW_DISPLAY=terminal '$vgaview'; echo status=\$?"
    wait_for 100 view_up "5;166" || fail "$locale: bottom line: $(line 30)"
    line_is 1 "5;215" || fail "$locale: top line: $(line 1)"
    line_is 15 "5;215" || fail "$locale: line 15: $(line 15)"
    line_is 16 "5;166" || fail "$locale: line 16: $(line 16)"
    [ "$(half_blocks)" -eq 0 ] || fail "$locale: half blocks sent"
    $tmux send-keys -t view Space
    wait_for 100 status_shown 0 || fail "$locale: Space did not end it with 0"
    no_stray_modes "$locale"
done

[ "$failures" -eq 0 ] && echo "terminal: all passed"
[ "$failures" -eq 0 ]
