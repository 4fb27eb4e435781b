#!/bin/sh
# An install into a temporary prefix, run from another folder: headless (the
# sample also by a person who may not write it), and
# in a window under an Xvfb of its own, where the installed executable finds
# its window module from its own place; the installed man page renders, names
# the files where this prefix has them, and its example runs.
#   install_test.sh BUILD_DIR
set -u
build=$1
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
for file in bin/vgaview lib/vgaview/vgaview-window.so lib/vgaview/vgaview-window-sdl.so \
    share/vgaview/VGAVIEW.COM share/vgaview/train.tga share/man/man1/vgaview.1.gz \
    share/applications/vgaview.desktop share/icons/hicolor/48x48/apps/vgaview.png \
    share/bash-completion/completions/vgaview share/doc/vgaview/copyright \
    share/metainfo/example.c_seed_2e13d505.vgaview.metainfo.xml \
    share/doc/vgaview/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
cmp -s "$build/VGAVIEW.COM" "$prefix/share/vgaview/VGAVIEW.COM" || fail "VGAVIEW.COM differs"

mkdir "$work/elsewhere" "$work/capture"
cd "$work/elsewhere" || exit 1
vgaview=$prefix/bin/vgaview
sample=$prefix/share/vgaview/train.tga

echo "- headless, from another folder"
env -u DISPLAY -u WAYLAND_DISPLAY "$vgaview" --display=none --capture="$work/capture" "$sample" \
    </dev/null >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 0 ] || fail "headless: status $status: $(cat "$work/err.txt")"
[ -s "$work/capture/wait.png" ] || fail "headless: no key wait"
[ -z "$(ls "$work/elsewhere")" ] || fail "headless: left files in the current folder"
"$vgaview" --version | grep -q '^vgaview [0-9]' || fail "--version: $("$vgaview" --version)"

echo "- the installed sample, which the person running it may not write"
# DOS opens train.tga for reading and writing: a picture named is shown from
# a copy. As root, as nobody, whom the modes bind.
chmod 444 "$sample"
chmod 755 "$work"
mkdir "$work/person" && chmod 777 "$work/person"
person=""
[ "$(id -u)" -ne 0 ] || person="setpriv --reuid=nobody --regid=nogroup --clear-groups"
# shellcheck disable=SC2086 # the command's words
(cd "$work/person" && exec env -u DISPLAY -u WAYLAND_DISPLAY $person "$vgaview" --display=none \
    --capture="$work/person" "$sample") </dev/null >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 0 ] && [ -s "$work/person/wait.png" ] ||
    fail "read-only sample: status $status: $(cat "$work/out.txt" "$work/err.txt")"

echo "- the man page renders without warnings, with this prefix's paths"
LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man1/vgaview.1.gz" >"$work/man.txt" \
    2>"$work/man.err" || fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l warned: $(cat "$work/man.err")"
grep -q "EXIT STATUS" "$work/man.txt" || fail "man -l: no EXIT STATUS"
for file in share/vgaview/train.tga share/vgaview/VGAVIEW.COM lib/vgaview/vgaview-window.so; do
    grep -qx " *$prefix/$file" "$work/man.txt" || fail "FILES does not name $prefix/$file"
done
if grep -q '/usr/share/vgaview\|/usr/lib/vgaview\|@[A-Z_]*@' "$work/man.txt"; then
    fail "the page names another prefix's paths: $(grep '/usr/\|@' "$work/man.txt")"
fi
# EXAMPLES' first command, as a reader copies it, the prefix's bin on PATH.
example=$(grep -m 1 '^ *vgaview --display=none' "$work/man.txt" | sed 's/^ *//')
[ -n "$example" ] || fail "no headless example in EXAMPLES"
PATH="$prefix/bin:$PATH" sh -c "$example" >"$work/example.txt" 2>&1 ||
    fail "the example '$example' failed: $(cat "$work/example.txt")"

echo "- in a window under Xvfb, the module found from the installed executable"
start_x_server
rm -f "$work/capture/wait.png"
"$vgaview" -d window -c "$work/capture" "$sample" \
    >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
if wait_for 100 test -s "$work/capture/wait.png"; then
    window=$(timeout 10 xdotool search --name '^train\.tga - vgaview$' | head -n 1)
    [ -n "$window" ] || fail "window: none named vgaview"
    timeout 10 xdotool windowfocus --sync "$window"
    timeout 10 xdotool key space
else
    fail "window: no key wait: $(cat "$work/err.txt")"
fi
wait_for 100 sh -c "! kill -0 $viewer" || { fail "window: vgaview did not end"; kill -9 "$viewer"; }
wait "$viewer"
status=$?
viewer=""
[ "$status" -eq 0 ] || fail "window: status $status: $(cat "$work/err.txt")"

[ "$failures" -eq 0 ] && echo "install: all passed"
[ "$failures" -eq 0 ]
