#!/bin/sh
# scripts/install-deps for a person who is neither root nor has sudo: it
# names the packages that are missing (only those) and the one command for
# root, and ends with status 1. Run as nobody when the test runs as root.
#   sh install_deps_test.sh SOURCE_FOLDER
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
chmod 755 "$work"
# The script and the commands it uses, where nobody reaches them, and no sudo.
cp "$top/scripts/install-deps" "$work/install-deps"
mkdir "$work/bin"
for tool in sh dpkg-query grep id mktemp rm tail cat; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
as_person=""
[ "$(id -u)" -ne 0 ] || as_person="setpriv --reuid=nobody --regid=nogroup --clear-groups"
# One package surely installed, one surely not.
$as_person env -i PATH="$work/bin" sh "$work/install-deps" coreutils vgaview-no-such-package \
    >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "status $status, not 1: $(cat "$work/out.txt" "$work/err.txt")"
grep -qx "vgaview: these packages are missing: vgaview-no-such-package" "$work/err.txt" ||
    fail "the missing packages not named: $(cat "$work/err.txt")"
grep -qx "vgaview: install them as root with: apt-get install -y --no-install-recommends vgaview-no-such-package" \
    "$work/err.txt" || fail "the command for root not given: $(cat "$work/err.txt")"
[ "$(wc -l <"$work/err.txt")" -eq 2 ] || fail "more than the two lines: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "standard output: $(cat "$work/out.txt")"

[ "$failures" -eq 0 ] && echo "install-deps without root: all passed"
[ "$failures" -eq 0 ]
