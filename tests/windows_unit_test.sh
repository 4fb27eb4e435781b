#!/bin/sh
# The Windows build's own tests (tests/windows/: the shared parts' tests and
# the Windows host's, built by mingw-w64) run by its CTest under wine, in a
# prefix of the test's own.
#   sh windows_unit_test.sh WINDOWS_BUILD PREFIX
. "$(dirname "$0")/support/script_helpers.sh"
. "$(dirname "$0")/support/wine_helpers.sh"
make_work_folder
start_wine "$2"
ctest --test-dir "$1" --output-on-failure </dev/null >"$work/ctest.log" 2>&1
status=$?
cat "$work/ctest.log"
[ "$status" -eq 0 ] || fail "the Windows build's tests"
grep -q "^100% tests passed, 0 tests failed out of [1-9]" "$work/ctest.log" ||
    fail "the Windows build ran no tests"
[ "$failures" -eq 0 ] && echo "the Windows build's tests under wine: all passed"
