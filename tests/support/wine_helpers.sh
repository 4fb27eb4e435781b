# shellcheck shell=sh
# shellcheck disable=SC2154 # work and at_end are script_helpers.sh's
# For the scripts that run vgaview.exe under wine: sourced after
# script_helpers.sh, whose $work and at_end it uses.
#
# start_wine PREFIX: a wine prefix of the test's own, made once in the build
# tree (695 MB, 10 s) and kept for the next run, set so that runs are
# reliable: no window manager's frames (without one, each exit otherwise
# waited 2 s for DestroyWindow), and no debugger or crash dialog, so that a
# crash ends the process with its code, never with 0 and never waiting.
# Its wineserver is started persistent for the script, with wine's own
# services, and ended with it: each run after that starts in a tenth of a
# second. Standard input, output and error of the runs: the script's.
start_wine() {
    mkdir -p "$1"
    WINEPREFIX=$(cd "$1" && pwd)
    WINEARCH=win64
    WINEDEBUG=-all
    # wine keeps its server's socket in TMPDIR/wine-*: in the script's
    # folder, so that nothing is left in /tmp.
    TMPDIR=$work/wine-tmp
    mkdir -p "$TMPDIR"
    export WINEPREFIX WINEARCH WINEDEBUG TMPDIR
    at_end="WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null; $at_end"
    if [ ! -f "$WINEPREFIX/vgaview-settings.reg" ]; then
        find "$WINEPREFIX" -mindepth 1 -delete
        wineboot --init </dev/null >"$work/wineboot.log" 2>&1 ||
            { echo "wineboot failed"; cat "$work/wineboot.log"; exit 1; }
        cat >"$work/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"="no-such-debugger.exe"
REG
        wine regedit /S "$work/settings.reg" </dev/null >/dev/null 2>&1 ||
            { echo "the prefix's settings were not taken"; exit 1; }
        wineserver -w
        cp "$work/settings.reg" "$WINEPREFIX/vgaview-settings.reg"
    fi
    # Its own descriptors on /dev/null: a server holding the script's output
    # would keep CTest waiting for its end.
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}
