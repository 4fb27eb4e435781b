#!/bin/sh
# The Windows zip, made by CPack from the Windows build: it holds
# vgaview.exe, train.tga, VGAVIEW.COM, README.txt and LICENSE.txt in one
# folder, and the vgaview.exe unpacked from it shows the train.tga beside
# it under wine (headless), ending with 0.
#   sh windows_package_test.sh WINDOWS_BUILD PREFIX
build=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
. "$(dirname "$0")/support/wine_helpers.sh"
make_work_folder
start_wine "$2"
cd "$work" || exit 1

cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >cpack.log 2>&1 ||
    { cat cpack.log; fail "cpack made no zip"; exit 1; }
zip=$(ls out/*.zip)
folder=$(basename "$zip" .zip)
python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | sort >listed
printf '%s\n' vgaview.exe train.tga VGAVIEW.COM README.txt LICENSE.txt |
    sed "s|^|$folder/|" | sort >expected
cmp -s listed expected || fail "the zip holds $(tr '\n' ' ' <listed), not $(tr '\n' ' ' <expected)"
python3 -m zipfile -e "$zip" unpacked
mkdir captures
(cd "unpacked/$folder" && wine ./vgaview.exe --display=none --capture="$work/captures" \
    </dev/null >"$work/output" 2>"$work/errors")
status=$?
[ "$status" -eq 0 ] || fail "the unpacked vgaview.exe ended with $status: $(cat errors)"
[ -s captures/wait.png ] || fail "the unpacked vgaview.exe showed no picture"
cmp -s "unpacked/$folder/LICENSE.txt" "$(dirname "$0")/../LICENSE" || fail "the licence differs"

[ "$failures" -eq 0 ] && echo "the Windows zip: $(wc -c <"$zip") bytes, all passed"
