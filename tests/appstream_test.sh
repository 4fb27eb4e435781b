#!/bin/sh
# The AppStream metainfo as the package installs it: valid by appstreamcli
# (no network), the installed tree too (the launchable desktop entry there);
# named by its id; the media types the desktop entry's, the binary the one
# installed, the release the changelog's last entry, the licences those of
# packaging/copyright; and, in a mount namespace of its own with the
# installed metainfo and entry over the system's, AppStream's own pool (what
# a software centre asks) finds vgaview by each media type and its binary.
#   appstream_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
command -v appstreamcli >/dev/null ||
    { echo "SKIPPED: appstreamcli is not installed (apt-get install appstream)"; exit 77; }
make_work_folder
# appstreamcli keeps a cache of its own: in the work folder.
export HOME="$work/home" XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$HOME"

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
set -- "$root"/usr/share/metainfo/*.metainfo.xml
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: not one metainfo file installed: $*"; exit 1; }
metainfo=$1
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named for its id $id"
case $id in
*.*.*) ;;
*) fail "the id $id is not reverse-DNS" ;;
esac

echo "- appstreamcli validate"
appstreamcli validate --no-net "$metainfo" >"$work/validate.txt" 2>&1 ||
    fail "validate: $(cat "$work/validate.txt")"
appstreamcli validate-tree --no-net "$root" >"$work/tree.txt" 2>&1 ||
    fail "validate-tree: $(cat "$work/tree.txt")"

echo "- what it says against the package's other files"
# As DEP-11, the form Debian's archive serves it in: one field a line.
appstreamcli convert --format=yaml "$metainfo" "$work/dep11.yml" >/dev/null 2>&1 ||
    { echo "FAIL: appstreamcli convert"; exit 1; }
# The items of a YAML list $1 (such as "  mediatypes:") in the DEP-11 file.
items() {
    awk -v key="$1" '$0 == key { on = 1; next }
        on && /^ *- / { sub(/^ *- /, ""); print; next } { on = 0 }' "$work/dep11.yml"
}
desktop=$root/usr/share/applications/vgaview.desktop
sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | grep . | sort >"$work/desktop_types"
items "  mediatypes:" | sort >"$work/metainfo_types"
[ -s "$work/desktop_types" ] && cmp -s "$work/desktop_types" "$work/metainfo_types" ||
    fail "the media types are not the desktop entry's: $(diff "$work/desktop_types" "$work/metainfo_types")"
ls "$root/usr/bin" >"$work/binaries"
items "  binaries:" >"$work/metainfo_binaries"
cmp -s "$work/binaries" "$work/metainfo_binaries" ||
    fail "the binaries are not those installed: $(cat "$work/metainfo_binaries")"
[ "$(items "  desktop-id:")" = "$(basename "$desktop")" ] ||
    fail "the launchable is not the desktop entry: $(items "  desktop-id:")"

top=$(head -n 1 "$source/packaging/changelog")
version=$(echo "$top" | sed 's/^[^(]*(\([^)]*\)).*/\1/')
grep -qx -- "- version: $version" "$work/dep11.yml" ||
    fail "no release $version, the changelog's last: $(grep -- '- version' "$work/dep11.yml")"
released=$(sed -n 's/^  unix-timestamp: //p' "$work/dep11.yml" | head -n 1)
changed=$(sed -n 's/^ -- .*>  //p' "$source/packaging/changelog" | head -n 1)
[ -n "$released" ] && [ "$(date -u -d "@$released" +%F)" = "$(date -u -d "$changed" +%F)" ] ||
    fail "the release's date is not the changelog's ($changed)"

# The licences: the project's is packaging/copyright's for every file (GPL
# version 2 only), the metadata's that of its own stanza there.
grep -qx "ProjectLicense: GPL-2.0-only" "$work/dep11.yml" ||
    fail "project licence: $(grep ProjectLicense "$work/dep11.yml")"
copyright=$root/usr/share/doc/vgaview/copyright
grep -A2 -x "Files: \*" "$copyright" | grep -qx "License: GPL-2" ||
    fail "packaging/copyright gives the project no GPL-2"
own=$(grep -A2 -x "Files: packaging/$id.metainfo.xml" "$copyright" | sed -n 's/^License: //p')
metadata=$(sed -n 's|^ *<metadata_license>\(.*\)</metadata_license>$|\1|p' "$metainfo")
[ -n "$own" ] && [ "$own" = "$metadata" ] ||
    fail "metadata licence $metadata, packaging/copyright's for the file: ${own:-none}"

echo "- found by AppStream's pool"
cat >"$work/inside.sh" <<'INSIDE'
root=$1
shift
mount --bind "$root/usr/share/metainfo" /usr/share/metainfo &&
    mount --bind "$root/usr/share/applications" /usr/share/applications || exit 90
for type in "$@"; do
    echo "mediatype $type: $(appstreamcli what-provides --cachepath="$HOME/pool" mediatype "$type" |
        sed -n 's/^Identifier: \([^ ]*\).*/\1/p' | paste -sd ' ')"
done
echo "bin vgaview: $(appstreamcli what-provides --cachepath="$HOME/pool" bin vgaview |
    sed -n 's/^Identifier: \([^ ]*\).*/\1/p' | paste -sd ' ')"
INSIDE
# A user namespace, so that anyone may mount there.
# shellcheck disable=SC2046 # one word a media type
# None where user namespaces are refused (in a chroot, say): unshare fails.
if unshare -r -m true >"$work/found.txt" 2>&1; then
    unshare -r -m sh "$work/inside.sh" "$root" $(cat "$work/desktop_types") >"$work/found.txt" 2>&1
    status=$?
else
    status=90
fi
if [ "$status" -eq 90 ] || ! [ -s "$work/found.txt" ]; then
    echo "SKIPPED: no mount namespace of the test's own here ($(cat "$work/found.txt"))"
    [ "$failures" -eq 0 ] || exit 1
    exit 77
fi
while read -r line; do
    case $line in
    *": $id") ;;
    *) fail "AppStream's pool: $line (not $id alone)" ;;
    esac
done <"$work/found.txt"
[ "$(wc -l <"$work/found.txt")" -eq $(($(wc -l <"$work/desktop_types") + 1)) ] ||
    fail "AppStream's pool: $(cat "$work/found.txt")"

[ "$failures" -eq 0 ] && echo "appstream: all passed"
[ "$failures" -eq 0 ]
