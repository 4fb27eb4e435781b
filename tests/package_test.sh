#!/bin/sh
# The Debian package cpack makes: its file list; lintian's checks, with no
# error and no warning; the man page naming the package's own paths; Depends
# naming the package of every library the executable is linked with or
# loads, and Recommends those of the window module; and, as root, its install
# into a temporary root with dpkg, the installed vgaview showing the sample
# there, and a clean removal.
#   package_test.sh BUILD_DIR
set -u
# A builder's umask that lets the group write: the package is the same.
umask 002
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
{
    printf '%s\n' ./usr/bin/vgaview ./usr/lib/vgaview/vgaview-window.so \
        ./usr/lib/vgaview/vgaview-window-sdl.so \
        ./usr/share/man/man1/vgaview.1.gz ./usr/share/vgaview/VGAVIEW.COM \
        ./usr/share/vgaview/train.tga ./usr/share/applications/vgaview.desktop \
        ./usr/share/bash-completion/completions/vgaview \
        ./usr/share/metainfo/example.c_seed_2e13d505.vgaview.metainfo.xml \
        ./usr/share/doc/vgaview/copyright ./usr/share/doc/vgaview/changelog.gz
    for size in 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/vgaview.png"
    done
} | sort >"$work/expected"
cmp -s "$work/files" "$work/expected" || fail "files: $(diff "$work/expected" "$work/files")"

echo "- lintian: no error, no warning"
if ! command -v lintian >/dev/null; then
    echo "SKIPPED: lintian is not installed (scripts/install-deps --for test installs it)"
else
    # Information and experimental tags stay: they are not Debian's rules.
    # Its own temporary files (a Berkeley DB it leaves behind) in our folder.
    TMPDIR="$work" lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
        fail "lintian: $(cat "$work/lintian.txt")"
    if grep '^[EW]: ' "$work/lintian.txt"; then
        fail "lintian reports errors or warnings"
    fi
fi

mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
echo "- the man page and the desktop entry name the package's paths"
zcat "$work/x/usr/share/man/man1/vgaview.1.gz" | grep -q '^\.I /usr/share/vgaview/train\.tga$' ||
    fail "the man page does not name /usr/share/vgaview/train.tga"
grep -qx 'Exec="/usr/bin/vgaview" %F' "$work/x/usr/share/applications/vgaview.desktop" ||
    fail "the desktop entry: $(grep Exec "$work/x/usr/share/applications/vgaview.desktop")"
version=$(dpkg-deb -f "$deb" Version)
top=$(zcat "$work/x/usr/share/doc/vgaview/changelog.gz" | head -n 1)
[ "${top%%)*}" = "vgaview ($version" ] || fail "the changelog's last entry is not $version: $top"

echo "- the dependencies"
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
# The libraries vgaview loads itself, by soname (libtinfo, for the terminal;
# libjpeg, giflib, libwebp and libwebpdemux, each for its own pictures), none
# of them linked.
grep -ao 'lib[a-z0-9]*\.so\.[0-9][0-9]*' "$work/x/usr/bin/vgaview" | sort -u >"$work/sonames"
for soname in libtinfo.so.6 libjpeg.so.62 libgif.so.7 libwebp.so.7 libwebpdemux.so.2; do
    grep -qx "$soname" "$work/sonames" || fail "vgaview does not name $soname to load"
done
readelf -d "$work/x/usr/bin/vgaview" | grep -Eq 'NEEDED.*lib(jpeg|gif|webp)' &&
    fail "vgaview is linked with a picture library it should load"
while read -r soname; do
    library=$(ldconfig -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
    [ -n "$library" ] || { fail "vgaview loads $soname, which this machine lacks"; continue; }
    package=$(dpkg -S "$(readlink -f "$library")" 2>/dev/null || dpkg -S "$library" 2>/dev/null)
    package=${package%%:*}
    grep -qx "$package" "$work/depends" || fail "vgaview loads $soname of $package, not in Depends"
done <"$work/sonames"
for module in vgaview-window.so vgaview-window-sdl.so; do
    for package in $(packages_of "$work/x/usr/lib/vgaview/$module"); do
        grep -qx "$package" "$work/depends" "$work/recommends" ||
            fail "$module needs $package, in neither Depends nor Recommends"
    done
done
grep -qx "libpng16-16" "$work/depends" || fail "libpng is not a dependency"
for package in libjpeg62-turbo libgif7 libwebp7 libwebpdemux2; do
    grep -qx "$package" "$work/depends" || fail "$package is not a dependency"
done
grep -qx "libsdl2-2.0-0" "$work/recommends" || fail "SDL2 is not recommended"
grep -qx "libdecor-0-plugin-1-cairo" "$work/recommends" ||
    fail "libdecor's plugin (the title bar on Wayland) is not recommended"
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
