#!/bin/sh
# The package and the web page built twice, from two clones of the source in
# folders of different names, under umasks 022 and 077, a second or more
# apart, with no SOURCE_DATE_EPOCH given: the .deb, the unstripped
# executable and window modules, and every file of build/web/ the same
# bytes; neither clone's path in any file of the package (the compressed
# ones read too), in the binaries' debug information or in the page; the
# package's files root's, 0755 or 0644. A difference is named, and shown by
# diffoscope where it is installed. Outside git the tree is copied.
#   sh reproducible_build_test.sh SOURCE_FOLDER
set -u
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
helpers=$(cd "$(dirname "$0")" && pwd)/support/script_helpers.sh
make_work_folder
unset SOURCE_DATE_EPOCH
# diffoscope's and the tools' temporary files in the test's own folder.
export TMPDIR="$work"
git="git -c safe.directory=*"

in_git=false
if $git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    in_git=true
    [ -z "$($git -C "$top" status --porcelain --untracked-files=no 2>/dev/null)" ] ||
        echo "note: the clones are of the last commit; the changes not committed are not in them"
fi

# build NAME UMASK: a clone (a copy outside git) in $work/NAME, built with
# what the package and the page need and packaged, its log in $work/NAME.log.
# In a session of its own, so that the whole build ends with the script.
cat >"$work/build.sh" <<'BUILD'
. "$5" # copy_of_tree, for a tree outside git
umask "$2"
tree=$1
if [ -n "$3" ]; then
    git -c safe.directory='*' clone -q "$3" "$tree" || exit 1
else
    copy_of_tree "$4" "$tree" || exit 1
fi
mkdir "$tree/tmp"
export TMPDIR="$tree/tmp"
# vgaview.exe is in no .deb: not built here.
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DVGAVIEW_WINDOWS_PROGRAM=OFF &&
    cmake --build "$tree/build" -j "$(nproc)" &&
    (cd "$tree/build" && cpack -G DEB)
BUILD
build() {
    origin=""
    $in_git && origin=$top
    setsid sh "$work/build.sh" "$work/$1" "$2" "$origin" "$top" \
        "$helpers" >"$work/$1.log" 2>&1 &
    builder=$!
    at_end="kill -- -$builder 2>/dev/null"
    wait "$builder"
    status=$?
    at_end=""
    [ "$status" -eq 0 ] || { tail -n 30 "$work/$1.log"; exit 1; }
}
start=$(date +%s)
build first 022
middle=$(date +%s)
sleep 1
build second-one-folder-longer 077
end=$(date +%s)
echo "built twice: $((middle - start)) s and $((end - middle)) s"
a=$work/first
b=$work/second-one-folder-longer

# differ WHAT FILE_A FILE_B: reports a difference, and how.
differ() {
    fail "$1 differs between the builds: $2 and $3"
    if command -v diffoscope >/dev/null; then
        diffoscope --no-progress --text - "$2" "$3" 2>&1 | head -n 60
    else
        cmp "$2" "$3"
        echo "(diffoscope, apt-get install diffoscope-minimal, shows how)"
    fi
}

echo "- the package"
deb_a=$(find "$a/build" -maxdepth 1 -name 'vgaview_*.deb' | head -n 1)
deb_b=$(find "$b/build" -maxdepth 1 -name 'vgaview_*.deb' | head -n 1)
[ -n "$deb_a" ] && [ -n "$deb_b" ] || { fail "no .deb made"; exit 1; }
mkdir "$work/x-a" "$work/x-b"
dpkg-deb -x "$deb_a" "$work/x-a" && dpkg-deb -x "$deb_b" "$work/x-b" || fail "dpkg-deb -x"
if cmp -s "$deb_a" "$deb_b"; then
    echo "the same: $(basename "$deb_a"), $(wc -c <"$deb_a") bytes"
else
    # Which files, before how.
    (cd "$work/x-a" && find . -type f) | sort | while read -r file; do
        cmp -s "$work/x-a/$file" "$work/x-b/$file" || echo "FAIL: ${file#./} differs"
    done
    differ "the .deb" "$deb_a" "$deb_b"
fi
for deb in "$deb_a" "$deb_b"; do
    { ar tv "$deb" | awk '$1 != "rw-r--r--" || $2 != "0/0" { print "member " $1 " " $2 ": " $NF }'
        dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "owner " $2 ": " $6 }
            $1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$/ { print "mode " $1 ": " $6 }'
    } >"$work/modes"
    [ ! -s "$work/modes" ] || fail "$deb's owners and modes: $(head -n 5 "$work/modes")"
done

# no_path FILE WHAT: neither clone's path in FILE (WHAT names it).
no_path() {
    for tree in "$a" "$b"; do
        if grep -qaF "$tree" "$1"; then
            fail "$2 names its build's folder: $(strings -a "$1" | grep -F "$tree" | head -n 1)"
            return
        fi
    done
}
find "$work/x-a" -type f >"$work/files"
while read -r file; do
    no_path "$file" "${file#"$work/x-a/"}"
    case "$file" in
    *.gz)
        gzip -dc "$file" >"$work/unzipped"
        no_path "$work/unzipped" "${file#"$work/x-a/"}, unzipped"
        [ "$(od -An -tu1 -j4 -N4 "$file" | tr -d ' ')" = 0000 ] ||
            fail "${file#"$work/x-a/"} keeps a time in its gzip header"
        ;;
    esac
done <"$work/files"
# The commit's date, or outside git the changelog's last entry's.
if $in_git; then
    day=$(date -u -d "@$($git -C "$a" log -1 --format=%ct)" +%Y-%m-%d)
else
    day=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$a/packaging/changelog" | head -n 1)" +%Y-%m-%d)
fi
zcat "$work/x-a/usr/share/man/man1/vgaview.1.gz" | grep -q "^\.TH VGAVIEW 1 \"$day\"" ||
    fail "the man page's date is not the last commit's: $(zcat "$work/x-a/usr/share/man/man1/vgaview.1.gz" | grep '^\.TH')"

echo "- the binaries as built, with their debugging information"
for file in vgaview vgaview-window.so vgaview-window-sdl.so; do
    cmp -s "$a/build/$file" "$b/build/$file" || differ "build/$file" "$a/build/$file" "$b/build/$file"
    no_path "$a/build/$file" "build/$file"
    readelf --debug-dump=info,line "$a/build/$file" >"$work/debug" 2>/dev/null
    [ -s "$work/debug" ] || fail "build/$file has no debugging information"
    no_path "$work/debug" "build/$file's debugging information"
done

page=false
if [ -d "$a/build/web" ]; then
    page=true
    echo "- the web page"
    (cd "$a/build/web" && find . -type f) | sort >"$work/page_a"
    (cd "$b/build/web" && find . -type f) | sort >"$work/page_b"
    cmp -s "$work/page_a" "$work/page_b" ||
        fail "the page's files differ: $(diff "$work/page_a" "$work/page_b")"
    while read -r file; do
        cmp -s "$a/build/web/$file" "$b/build/web/$file" ||
            differ "web/${file#./}" "$a/build/web/$file" "$b/build/web/$file"
        no_path "$a/build/web/$file" "web/${file#./}"
    done <"$work/page_a"
    echo "$(wc -l <"$work/page_a") files compared"
fi

[ "$failures" -eq 0 ] || exit 1
if ! $page; then
    echo "SKIPPED: the web page was not built (its tools are missing: $(grep 'web page is not built' "$work/first.log"))"
    exit 77
fi
echo "reproducible: all passed"
