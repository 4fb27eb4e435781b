#!/bin/sh
# scripts/build on copies of the tree whose configure (fresh, or again in
# a folder built before) or build fails: it ends with status 1, nothing on
# standard output, the error itself in the end of the log it shows, then
# where the whole log is; a failed configure once, with no build tried
# after it. The dos preset, the quickest to build.
#   sh build_script_test.sh SOURCE_FOLDER
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

# CASE BUILT FILE LINE: a copy of the tree, first built when BUILT is yes,
# whose FILE has LINE added; CASE names what fails.
while read -r case built file line; do
    copy_of_tree "$top" "$work/$case" || { echo "FAIL: could not copy $top"; exit 1; }
    if [ "$built" = yes ]; then
        (cd "$work/$case" && exec sh scripts/build dos) >"$work/$case.out" 2>&1 ||
            fail "$case: the first build failed: $(cat "$work/$case.out")"
    fi
    echo "$line" >>"$work/$case/$file"
    (cd "$work/$case" && exec sh scripts/build dos) >"$work/$case.out" 2>"$work/$case.err"
    status=$?
    [ "$status" -eq 1 ] || fail "$case: status $status, not 1"
    [ ! -s "$work/$case.out" ] || fail "$case: standard output: $(cat "$work/$case.out")"
    error=${case%-again}
    grep -q "the $error is broken here" "$work/$case.err" ||
        fail "$case: the error not shown: $(cat "$work/$case.err")"
    [ "$(tail -n 1 "$work/$case.err")" = "vgaview: the build failed; the whole log: $work/$case/build-dos/build.log" ] ||
        fail "$case: where the log is not said last: $(tail -n 1 "$work/$case.err")"
    # No build after a failed configure: it would configure again, or find no Makefile.
    [ "$error" != configure ] || [ "$(grep -c "the configure is broken here" "$work/$case.err")" -eq 1 ] ||
        fail "$case: the configure's error more than once: $(cat "$work/$case.err")"
    ! grep -Eq "Makefile: No such file|No rule to make target 'Makefile'" "$work/$case.err" ||
        fail "$case: a retry's words under the error: $(cat "$work/$case.err")"
done <<'EOF'
configure no CMakeLists.txt message(FATAL_ERROR "the configure is broken here")
configure-again yes CMakeLists.txt message(FATAL_ERROR "the configure is broken here")
build no dos/program_start.cpp #error the build is broken here
EOF

[ "$failures" -eq 0 ] && echo "scripts/build's failures: all passed"
[ "$failures" -eq 0 ]
