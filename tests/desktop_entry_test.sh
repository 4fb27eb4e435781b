#!/bin/sh
# The desktop entry, its icon and the MIME types, installed into a temporary
# home as a user installs for themself: desktop-file-validate accepts the entry; the
# icon is there in each size; before the install xdg-mime names no vgaview
# for TGA pictures, after it vgaview's entry is the default for each type it
# names; and launched as a file manager launches it (gio launch, in a session
# of its own with no terminal, no standard streams) vgaview shows the
# picture in its window and, at a key, ends as the program ends (two files
# chosen: both in turn in one window): from an
# install whose folder's name holds a space, which the entry's Exec quotes
# (xdg-mime itself takes no space in HOME).
#   desktop_entry_test.sh BUILD_DIR
set -u
build=$1
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

home=$work/home
mkdir -p "$home" "$work/capture"
# Only what a desktop session gives: no terminal, the user's own XDG folders.
session() {
    env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 ${DISPLAY:+DISPLAY="$DISPLAY"} \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VGAVIEW_CAPTURE="$work/capture" "$@"
}
applications="$home/.local/share/applications"

echo "- before the install, no vgaview for TGA pictures"
before=$(session xdg-mime query default image/x-tga)
[ "$before" != vgaview.desktop ] || fail "vgaview.desktop is the default before the install"

cmake --install "$build" --prefix "$home/.local" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }

echo "- desktop-file-validate accepts the entry"
desktop-file-validate "$applications/vgaview.desktop" >"$work/validate.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/validate.txt")"
[ ! -s "$work/validate.txt" ] || fail "desktop-file-validate: $(cat "$work/validate.txt")"
grep -qx 'Icon=vgaview' "$applications/vgaview.desktop" || fail "the entry names no icon vgaview"

echo "- the icon in each size, as large as its folder says"
for size in 32 48 64 128 256; do
    icon="$home/.local/share/icons/hicolor/${size}x$size/apps/vgaview.png"
    shown=$(identify -format '%m %wx%h' "$icon" 2>&1)
    [ "$shown" = "PNG ${size}x$size" ] || fail "icon $size: $shown"
done

echo "- after it, vgaview's entry is the default for its pictures"
for type in image/x-tga image/png image/jpeg image/gif image/webp; do
    default=$(session xdg-mime query default "$type")
    [ "$default" = vgaview.desktop ] || fail "$type: the default is '$default'"
done

echo "- launched as a file manager does: the window, then the normal end at a key"
start_x_server
prefix="$work/a prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
cp "$(dirname "$0")/../samples/train.tga" "$work/picture.tga"
session setsid gio launch "$prefix/share/applications/vgaview.desktop" "$work/picture.tga" \
    </dev/null >/dev/null 2>&1 || fail "gio launch failed"
# Its process, found by the installed executable's path (gio has gone and
# it is no child of ours): gone, or a zombie, once it has ended.
vgaview_pid() {
    ps -eo pid=,comm=,args= | awk -v exe="$prefix/bin/vgaview" \
        '$2 == "vgaview" && index($0, exe) { print $1; exit }'
}
ended() { ! ps -o stat= -p "$1" | grep -qv '^Z'; }
# A space in the window, as a person presses it.
press_space() {
    timeout 10 xdotool windowfocus --sync "$1"
    timeout 10 xdotool key space
}
# vgaview ($pid) gone, or MESSAGE.
expect_end() {
    if [ -n "$pid" ] && wait_for 300 ended "$pid"; then
        viewer=""
    else
        fail "$1"
    fi
}
if wait_for 300 test -s "$work/capture/wait.png"; then
    pid=$(vgaview_pid)
    viewer=$pid # ended with the script if it does not end
    window=$(timeout 10 xdotool search --name '^picture\.tga - vgaview$' | head -n 1)
    [ -n "$window" ] || fail "launched: no window named vgaview"
    [ -n "$pid" ] || fail "launched: vgaview is not running at its key wait"
    press_space "$window"
    # The program's normal end captures the text screen it returns to.
    wait_for 300 test -f "$work/capture/text.txt" ||
        fail "launched: no normal end (the text screen's capture) after the key"
    expect_end "launched: vgaview did not end"
else
    fail "launched: no key wait"
fi

# Several files chosen in a file manager: one vgaview, one window, each
# picture in turn, a key between.
echo "- launched with two pictures: one window shows each in turn"
cp "$work/picture.tga" "$work/second.tga"
rm -rf "$work/capture"
mkdir -p "$work/capture"
session setsid gio launch "$prefix/share/applications/vgaview.desktop" "$work/picture.tga" \
    "$work/second.tga" </dev/null >/dev/null 2>&1 || fail "gio launch failed"
if wait_for 300 test -s "$work/capture/1/wait.png"; then
    pid=$(vgaview_pid)
    viewer=$pid
    started=$(ps -eo comm=,args= | awk -v exe="$prefix/bin/vgaview" \
        '$1 == "vgaview" && index($0, exe)' | wc -l)
    [ "$started" -eq 1 ] || fail "two pictures: $started vgaviews, not one"
    window=$(timeout 10 xdotool search --name '^picture\.tga - vgaview$' | head -n 1)
    [ -n "$window" ] || fail "two pictures: the first's window not named for it"
    press_space "$window"
    wait_for 300 test -s "$work/capture/2/wait.png" || fail "two pictures: the second not shown"
    second=$(timeout 10 xdotool search --name '^second\.tga - vgaview$' | head -n 1)
    [ "$second" = "$window" ] || fail "two pictures: the second not in the first's window"
    press_space "$window"
    expect_end "two pictures: vgaview did not end"
else
    fail "two pictures: no key wait"
fi

# Launched so with a picture it cannot decode: nobody reads its standard
# error, so the reason is shown in the window, as a text screen, until a key.
echo "- launched with a picture it cannot decode: the reason in the window, until a key"
printf '\377\330\377\340 not a JPEG after all' >"$work/broken.jpg"
rm -rf "$work/capture"
mkdir -p "$work/capture"
session setsid gio launch "$prefix/share/applications/vgaview.desktop" "$work/broken.jpg" \
    </dev/null >/dev/null 2>&1 || fail "gio launch failed"
# Whole once it reads as a picture.
if wait_for 300 sh -c "'$build/screen_text' '$work/capture/exit.png' >'$work/screen.txt'"; then
    pid=$(vgaview_pid)
    viewer=$pid
    # The reason as on standard error, its lines joined again.
    tr '\n' ' ' <"$work/screen.txt" | tr -s ' ' | grep -qF "$work/broken.jpg: the JPEG cannot be decoded" ||
        fail "broken: the reason is not on the screen: $(cat "$work/screen.txt")"
    grep -q "Press a key or close the window" "$work/screen.txt" || fail "broken: no way out said"
    window=$(timeout 10 xdotool search --sync --name \
        '^broken\.jpg - vgaview: cannot show it \(press a key or close\)$' | head -n 1)
    [ -n "$window" ] || fail "broken: no window titled with the reason"
    # The window shows that screen: the first lit pixel of the capture, inside
    # its 3 x 3.6 in the window, clear of the smoothing, in its colour.
    lit=$(convert "$work/capture/exit.png" -depth 8 txt:- |
        awk -F'[,: ]+' 'NR > 1 && $0 !~ /#000000/ { print 3 * $1 + 1, int((36 * $2 + 13) / 10); exit }')
    import -window "$window" "$work/shot.png"
    shown=$(convert "$work/shot.png" -format "%[fx:int(255*p{${lit% *},${lit#* }}.r+.5)]" info:)
    [ "$shown" = 255 ] || fail "broken: the window at $lit is $shown, not the heading's white"
    press_space "$window"
    expect_end "broken: vgaview did not end at the key"
else
    fail "broken: nothing shown: no capture of the screen"
fi

[ "$failures" -eq 0 ] && echo "desktop entry: all passed"
[ "$failures" -eq 0 ]
