#!/bin/sh
# The built man page: groff and mandoc both read it without a warning, man
# shows it with every placeholder filled in, and it has the usual sections
# and every exit status the README lists, in order.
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
out=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l failed: $out"
if printf '%s\n' "$out" | grep '@[A-Z_]*@'; then
    fail "man -l shows a placeholder"
fi
# The statuses as the page lists them (150+n as 150), each above the last.
codes=$(sed -n '/^\.SH "\?EXIT STATUS"\?$/,/^\.SH/{/^\.TP/{n;s/^\.BI\? \([0-9][0-9]*\).*/\1/p;};}' "$page")
[ -n "$codes" ] || fail "no exit status read from the page"
sorted=$(printf '%s\n' "$codes" | sort -n -u)
[ "$codes" = "$sorted" ] || fail "exit statuses out of order: $(echo "$codes" | tr '\n' ' ')"
# A reader is sent to the built page: the template shows its placeholders.
if grep -n 'man -l [^`]*\.in' "$readme" "$(dirname "$readme")"/docs/*.md; then
    fail "a document has man -l read the template"
fi
[ "$failures" -eq 0 ] && echo "man page: all passed"
[ "$failures" -eq 0 ]
