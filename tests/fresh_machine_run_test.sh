#!/bin/sh
# scripts/run on a machine with only what it installs: in a mount namespace
# of the test's own, the web page's, DOSBox's and the tests' tools are made
# unusable (/dev/null bound over each), and scripts/run, on a fresh copy of
# the tree, still builds vgaview and runs it, quietly; the sample is the
# picture whenever none is named; a failed build shows the end of its log and
# where the whole of it is. Configuring the whole tree there says in one line
# that the web page is not built and which packages bring it.
# Needs root, for the mount namespace.
#   sh fresh_machine_run_test.sh SOURCE_FOLDER
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root, to hide tools in a mount namespace of its own"
    exit 77
fi
command -v unshare >/dev/null || { echo "SKIP: needs unshare"; exit 77; }
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

mkdir "$work/capture"
copy_of_tree "$top" "$work/tree" || { echo "FAIL: could not copy $top"; exit 1; }

hidden=""
for tool in clang++-14 wasm-ld-14 wasm-ld wasm-opt terser dosbox Xvfb xdotool xprop tmux \
    chromium chromedriver clang-format shellcheck convert; do
    path=$(command -v "$tool") && hidden="$hidden $(readlink -f "$path")"
done
# In the namespace: $1 the work folder, then the tools to hide.
cat >"$work/inside.sh" <<'INSIDE'
work=$1
shift
for path in "$@"; do mount --bind /dev/null "$path" || exit 90; done
cd "$work/tree"
for tool in clang++-14 wasm-opt terser dosbox Xvfb; do
    ! command -v "$tool" >/dev/null || { echo "$tool still usable"; exit 91; }
done
scripts/run --version >"$work/version.out" 2>"$work/version.err"
echo "version=$?" >>"$work/status.txt"
scripts/run --display=none --capture="$work/capture" </dev/null >"$work/sample.out" 2>&1
echo "sample=$?" >>"$work/status.txt"
scripts/run -d none "$work/missing.tga" </dev/null >"$work/missing.out" 2>&1
echo "missing=$?" >>"$work/status.txt"
cmake -S . -B "$work/whole" -DBUILD_TESTING=OFF >"$work/whole.out" 2>&1
echo "whole=$?" >>"$work/status.txt"
echo "#error the build is broken here" >>linux/main.cpp
scripts/run --version >"$work/broken.out" 2>"$work/broken.err"
echo "broken=$?" >>"$work/status.txt"
INSIDE
# shellcheck disable=SC2086 # $hidden is words
unshare -m sh "$work/inside.sh" "$work" $hidden
status=$?
[ "$status" -eq 0 ] || fail "the tools were not hidden (status $status)"

grep -qx "version=0" "$work/status.txt" ||
    fail "scripts/run --version: $(cat "$work/status.txt" "$work/version.err")"
[ "$(cat "$work/version.out")" = "vgaview $(sed -n 's/^project(vgaview VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")" ] ||
    fail "scripts/run --version wrote more than the version: $(cat "$work/version.out")"
[ ! -s "$work/version.err" ] || fail "scripts/run was not quiet: $(cat "$work/version.err")"
grep -qx "sample=0" "$work/status.txt" && [ -s "$work/capture/wait.png" ] ||
    fail "scripts/run --display=none did not show the sample: $(cat "$work/sample.out")"
grep -qx "missing=2" "$work/status.txt" ||
    fail "a picture named was not shown in the sample's place: $(cat "$work/missing.out")"
grep -qx "whole=0" "$work/status.txt" || fail "the whole tree did not configure: $(tail -n 5 "$work/whole.out")"
[ "$(grep -c "^vgaview: .* is not built" "$work/whole.out")" -eq 1 ] &&
    grep -q "^vgaview: the web page is not built: no clang++-14, wasm-ld, wasm-opt, terser (apt-get install clang-14 lld-14 binaryen terser)$" "$work/whole.out" ||
    fail "configure did not say in one line that the web page is skipped: $(grep vgaview "$work/whole.out")"
grep -qx "broken=1" "$work/status.txt" && grep -q "the build is broken here" "$work/broken.err" &&
    grep -qx "vgaview: the build failed; the whole log: $work/tree/build-run/build.log" "$work/broken.err" ||
    fail "a failed build did not show its log's end and where it is: $(cat "$work/broken.err")"
[ ! -s "$work/broken.out" ] || fail "a failed build wrote to standard output: $(cat "$work/broken.out")"

[ "$failures" -eq 0 ] && echo "fresh machine run: all passed"
[ "$failures" -eq 0 ]
