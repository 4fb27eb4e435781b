#!/bin/sh
# scripts/run with a built vgaview (VGAVIEW), in an empty folder, headless:
# the sample is shown whenever vgaview's command line names no picture,
# however the options are written, and never when one is named.
#   run_script_test.sh VGAVIEW
set -u
vgaview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=support/script_helpers.sh
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
mkdir "$work/empty" "$work/reference" "$work/capture"
(cd "$work/empty" && VGAVIEW_DISPLAY=none VGAVIEW_CAPTURE="$work/reference" \
    "$vgaview" "$top/samples/train.tga" </dev/null >/dev/null 2>&1) ||
    fail "vgaview did not show the sample itself"

# ARGUMENTS|STATUS|SAMPLE: the status, and whether the sample was shown.
# The old script's own reading of the options took -t's value for a picture.
while IFS='|' read -r arguments status sample; do
    [ "$arguments" = "(none)" ] && arguments=""
    rm -rf "$work/capture" && mkdir "$work/capture"
    # shellcheck disable=SC2086 # the row's words are the arguments
    (cd "$work/empty" && VGAVIEW="$vgaview" VGAVIEW_DISPLAY=none VGAVIEW_CAPTURE="$work/capture" \
        exec sh "$top/scripts/run" $arguments) </dev/null >"$work/out.txt" 2>&1
    got=$?
    [ "$got" = "$status" ] || fail "run $arguments: status $got, not $status: $(cat "$work/out.txt")"
    if [ "$sample" = yes ]; then
        cmp -s "$work/capture/wait.png" "$work/reference/wait.png" ||
            fail "run $arguments: the sample was not shown"
    elif [ -e "$work/capture/wait.png" ]; then
        fail "run $arguments: a picture was shown where none should be"
    fi
done <<CASES
(none)|0|yes
-t blocks|0|yes
--terminal blocks|0|yes
-tblocks -d none|0|yes
--capture $work/capture|0|yes
--|0|yes
missing.tga|2|no
-t blocks missing.tga|2|no
-- -odd.tga|2|no
--display|1|no
CASES
[ -z "$(ls -A "$work/empty")" ] || fail "left in the folder: $(ls -A "$work/empty")"

[ "$failures" -eq 0 ] && echo "scripts/run: all passed"
[ "$failures" -eq 0 ]
