#!/bin/sh
# The man page: groff and mandoc both read it without a warning, and it has
# the usual sections and every exit status the README lists.
#   man_page_test.sh MAN_PAGE README
set -u
page=$1
readme=$2
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"

out=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
[ -z "$out" ] || fail "groff warns: $out"
out=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc warns: $out"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES EXAMPLES \
    "SEE ALSO"; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "no section $section"
done
# Each code of the README's error table, and 0 and 1.
for code in 0 1 150 $(sed -n '/^## Error codes/,/^## /s/^| \([0-9][0-9]*\) |.*/\1/p' "$readme"); do
    grep -q "^\.BI\? $code\b" "$page" || fail "exit status $code missing"
done
[ "$failures" -eq 0 ] && echo "man page: all passed"
[ "$failures" -eq 0 ]
