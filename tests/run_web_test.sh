#!/bin/sh
# scripts/run-web on a copy of the tree: it builds the page alone (no
# vgaview, no VGAVIEW.COM), says nothing before its address line, and serves
# the page there.
#   sh run_web_test.sh SOURCE_FOLDER
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
copy_of_tree "$top" "$work/tree" || { echo "FAIL: could not copy $top"; exit 1; }

(cd "$work/tree" && exec sh scripts/run-web) >"$work/out.txt" 2>"$work/err.txt" &
viewer=$!
wait_for 1200 test -s "$work/out.txt" ||
    fail "no address line: $(cat "$work/out.txt" "$work/err.txt")"
address=$(sed -n 's|^vgaview: open \(http://127\.0\.0\.1:[0-9]*/\)$|\1|p' "$work/out.txt")
[ -n "$address" ] && [ "$(wc -l <"$work/out.txt")" -eq 1 ] ||
    fail "the first line is not the address: $(cat "$work/out.txt")"
[ ! -s "$work/err.txt" ] || fail "more than the address: $(cat "$work/err.txt")"
if [ -n "$address" ]; then
    /usr/bin/python3 -c 'import sys, urllib.request
page = urllib.request.urlopen(sys.argv[1]).read().decode()
sys.exit(0 if "vgaview.js" in page else 1)' "$address" || fail "$address does not serve the page"
fi
[ -s "$work/tree/build-web/web/vgaview.wasm" ] || fail "no page in build-web/web"
for other in build-web/vgaview build-web/VGAVIEW.COM build build-run; do
    [ ! -e "$work/tree/$other" ] || fail "$other was built too"
done

[ "$failures" -eq 0 ] && echo "run-web: all passed"
[ "$failures" -eq 0 ]
