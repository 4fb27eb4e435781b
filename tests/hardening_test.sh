#!/bin/sh
# vgaview and its two window modules as built are hardened as Debian builds
# its packages, by devscripts' hardening-check: PIE, the stack protector,
# fortified calls, RELRO, and immediate binding for the modules. Not asked:
# immediate binding of vgaview (it cost the headless start 12.7%:
# docs/performance.md), and control flow protection, which no program
# linked on Debian 12 has (its C library's start files are built without
# it, so the linker drops the mark; /usr/bin/ls lacks it too).
#   hardening_test.sh BUILD_DIR
set -u
build=$1
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
command -v hardening-check >/dev/null ||
    { echo "SKIPPED: hardening-check is not installed (apt-get install devscripts)"; exit 77; }
make_work_folder

check() { # FILE [hardening-check's options]: every protection asked is there
    file=$build/$1
    shift
    [ -f "$file" ] || { fail "no $file"; return; }
    hardening-check --nocfprotection "$@" "$file" >"$work/report" 2>&1 ||
        fail "$(cat "$work/report")"
    # A file with no call it could fortify passes as "unknown": these are
    # known to make such calls.
    for protection in "Stack protected" "Fortify Source functions" "Read-only relocations"; do
        grep -q "^ $protection: yes" "$work/report" ||
            fail "$(basename "$file"): $(grep "^ $protection" "$work/report")"
    done
    echo "$(basename "$file"): $(grep -c ': yes' "$work/report") protections"
}
check vgaview --nobindnow
check vgaview-window.so
check vgaview-window-sdl.so

[ "$failures" -eq 0 ] && echo "hardening: all passed"
[ "$failures" -eq 0 ]
