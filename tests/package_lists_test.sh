#!/bin/sh
# The dependency tables name what the package lists of scripts/packages/
# hold, as scripts/install-deps --list reads them: README.md's
# Dependencies the packages of the run, web, dos and windows lists, and
# docs/testing.md's tools all that the other lists add to them. A package
# in a list but not in its table, in a table but in no list, or named twice,
# fails; so does a list that install-deps cannot read.
#   sh package_lists_test.sh SOURCE_FOLDER
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

# packages FILE PART...: the parts' packages into FILE, sorted; false when
# install-deps cannot read a list.
packages() {
    file=$1
    shift
    for part in "$@"; do
        set -- "$@" --for "$part"
        shift
    done
    sh "$top/scripts/install-deps" --list "$@" >"$file.read" || return 1
    sort -u "$file.read" >"$file"
}
# table FILE HEADING: the packages of the first column of the table under
# HEADING, one a line, sorted: "a, b (with c)" names a and b.
table() {
    awk -v heading="$2" '
        $0 == heading { inside = 1; next }
        inside && /^## / { exit }
        inside && /^\| / && !/^\| package \|/ {
            split($0, cells, "|")
            gsub(/\([^)]*\)/, "", cells[2])
            n = split(cells[2], names, ",")
            for (i = 1; i <= n; i++) { gsub(/[ `]/, "", names[i]); if (names[i] != "") print names[i] }
        }' "$1" | sort
}
# held NAME LIST TABLE: LIST's packages are TABLE's, each once.
held() {
    [ -s "$3" ] || fail "$1: no table read"
    sort -u "$3" >"$3.once"
    for package in $(comm -23 "$2" "$3.once"); do fail "$package is listed but not in $1's table"; done
    for package in $(comm -13 "$2" "$3.once"); do fail "$1's table names $package, which is in no list of its"; done
    for package in $(uniq -d "$3"); do fail "$1's table names $package twice"; done
}

every=""
for file in "$top"/scripts/packages/*; do every="$every ${file##*/}"; done
# shellcheck disable=SC2086 # one word a part
if ! packages "$work/every" $every || ! packages "$work/build" run web dos windows; then
    echo "FAIL: install-deps could not read the lists"
    exit 1
fi
comm -23 "$work/every" "$work/build" >"$work/tools"
table "$top/README.md" "## Dependencies" >"$work/readme"
table "$top/docs/testing.md" "## The tools and why" >"$work/testing"
held README.md "$work/build" "$work/readme"
held docs/testing.md "$work/tools" "$work/testing"

[ "$failures" -eq 0 ] && echo "package lists and tables: $(wc -l <"$work/every") packages, all passed"
[ "$failures" -eq 0 ]
