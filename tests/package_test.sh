#!/bin/sh
# The Debian package cpack makes: its file list; Depends naming the package
# of every library the executable is linked with and Recommends those of the
# window module; and, as root, its install into a temporary root with dpkg,
# the installed vgaview showing the sample there, and a clean removal.
#   package_test.sh BUILD_DIR
set -u
build=$1
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -name "vgaview_*.deb" 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb made"; cat "$work/cpack.log"; exit 1; }
echo "made $(basename "$deb")"

echo "- the files"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
printf '%s\n' ./usr/bin/vgaview ./usr/lib/vgaview/vgaview-window.so \
    ./usr/lib/vgaview/vgaview-window-sdl.so ./usr/share/man/man1/vgaview.1 ./usr/share/vgaview/VGAVIEW.COM \
    ./usr/share/vgaview/train.tga | sort >"$work/expected"
cmp -s "$work/files" "$work/expected" || fail "files: $(diff "$work/expected" "$work/files")"

echo "- the dependencies"
mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
# The package (as dpkg knows it) of each library a file is linked with
# itself (its NEEDED entries, not what those need in turn).
packages_of() {
    ldd "$1" >"$work/ldd"
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r name; do
        awk -v name="$name" '$1 == name && $3 ~ /^\// { print $3 }
                             $1 ~ "/" name "$" { print $1 }' "$work/ldd"
    done | while read -r library; do
        real=$(readlink -f "$library")
        dpkg -S "$library" 2>/dev/null || dpkg -S "$real" 2>/dev/null ||
            dpkg -S "${real#/usr}" 2>/dev/null || echo "UNKNOWN $library:"
    done | sed 's/:.*//; s/,.*//' | sort -u
}
field() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/(.*//; s/ //g' | grep .; }
field Depends >"$work/depends"
field Recommends >"$work/recommends"
for package in $(packages_of "$work/x/usr/bin/vgaview"); do
    grep -qx "$package" "$work/depends" || fail "vgaview needs $package, not in Depends"
done
for module in vgaview-window.so vgaview-window-sdl.so; do
    for package in $(packages_of "$work/x/usr/lib/vgaview/$module"); do
        grep -qx "$package" "$work/depends" "$work/recommends" ||
            fail "$module needs $package, in neither Depends nor Recommends"
    done
done
grep -qx "libpng16-16" "$work/depends" || fail "libpng is not a dependency"
grep -qx "libsdl2-2.0-0" "$work/recommends" || fail "SDL2 is not recommended"
if grep -q "sdl" "$work/depends"; then
    fail "SDL2 is a hard dependency: $(cat "$work/depends")"
fi

echo "- install into a temporary root, run, remove"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: dpkg installs only as root (it sets the files' owner); this run is not root"
else
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    # The root holds no other package: the dependencies are the host's.
    dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
        fail "install: $(cat "$work/dpkg.log")"
    dpkg --root="$root" -s vgaview 2>/dev/null | grep -q '^Status: install ok installed' ||
        fail "not installed"
    mkdir "$work/capture"
    (cd "$work" && "$root/usr/bin/vgaview" --display=none --capture="$work/capture" \
        "$root/usr/share/vgaview/train.tga" </dev/null) >"$work/run.txt" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "the installed vgaview: status $status: $(cat "$work/run.txt")"
    [ -s "$work/capture/wait.png" ] || fail "the installed vgaview showed nothing"
    dpkg --root="$root" -r vgaview >"$work/dpkg.log" 2>&1 || fail "remove: $(cat "$work/dpkg.log")"
    left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
    [ -z "$left" ] || fail "left after removal: $left"
    dpkg --root="$root" -s vgaview >/dev/null 2>&1 && fail "still known to dpkg after removal"
fi

[ "$failures" -eq 0 ] && echo "package: all passed"
[ "$failures" -eq 0 ]
