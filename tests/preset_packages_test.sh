#!/bin/sh
# Each preset's configure finds only what its part's package list brings,
# whatever else this machine has: run, web, dos and windows (their parts), default
# (with the parts scripts/build asks of it) and fuzz (the test part) are
# configured, not built, each into a folder of the test's own; every file
# that its CMakeCache.txt names (the libraries, headers and programs found,
# the compiler), as named and with its links resolved, must belong by
# dpkg to a package of the part's list, to one those depend on
# (apt-cache depends, recursively, Recommends left out, as install-deps
# installs them), or to an Essential package, which every Debian has.
#   sh preset_packages_test.sh SOURCE_FOLDER
for tool in dpkg-query apt-cache; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool: not a Debian machine"; exit 77; }
done
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

# PRESET PART [OPTION...]: the presets, each configured at once.
cat >"$work/presets" <<'EOF'
run run
web web
dos dos
windows windows
default test -DVGAVIEW_WEB_PAGE=ON -DVGAVIEW_DOS_PROGRAM=ON -DVGAVIEW_WINDOWS_PROGRAM=ON
fuzz test
EOF
# The jobs waited for by their ids: the helpers' watchdog runs beside them.
jobs=""
while read -r preset part options; do
    # shellcheck disable=SC2086 # $options is words
    (cd "$top" && exec cmake --preset "$preset" -B "$work/$preset" $options) \
        >"$work/$preset.log" 2>&1 &
    jobs="$jobs $!"
done <"$work/presets"
# Meanwhile what each part's list brings, one package a line, into
# PART.brought (PART.err when it cannot be known).
essential=$(dpkg-query -W -f='${Essential} ${Package}\n' | awk '$1 == "yes" { print $2 }')
parts=$(cut -d ' ' -f 2 "$work/presets" | sort -u)
for part in $parts; do
    (
        packages=$(sh "$top/scripts/install-deps" --list --for "$part" 2>"$work/$part.err") || exit
        # shellcheck disable=SC2086 # one word a package
        apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances $packages $essential >"$work/$part.depends" \
            2>"$work/$part.err" || exit
        grep -v '^[ <]' "$work/$part.depends" | sed 's/:.*//' | sort -u >"$work/$part.brought"
    ) &
    jobs="$jobs $!"
done
# shellcheck disable=SC2086 # one word a job
wait $jobs

# The files a cache names, "ENTRY PATH RESOLVED" a line: every absolute path
# of its values that exists, but for where vgaview is to be installed, the
# tree and the build folder, and the file it is with its links resolved.
files_of() {
    sed -n 's/^\([A-Za-z0-9_.+-]*\):[A-Z]*=\(.*\)$/\1 \2/p' "$1" |
        while read -r entry value; do
            case $entry in CMAKE_INSTALL_* | _GNUInstallDirs_*) continue ;; esac
            printf '%s\n' "$value" | tr ';' '\n' | while read -r path; do
                case $path in
                "$top" | "$top"/* | "$work" | "$work"/*) ;;
                /*) [ ! -e "$path" ] || echo "$entry $path $(readlink -f "$path")" ;;
                esac
            done
        done
}
# "PATH OWNER" a line for each path on standard input that dpkg knows, as
# named or, under /usr, as the package may have it (/lib for /usr/lib).
owners_of() {
    while read -r path; do
        echo "$path"
        case $path in /usr/*) echo "${path#/usr}" ;; esac
    done | sort -u | xargs dpkg-query -S 2>/dev/null | awk '
        /^diversion by / { next }
        {
            at = index($0, ": /")
            path = substr($0, at + 2)
            n = split(substr($0, 1, at - 1), owners, ", ")
            for (i = 1; i <= n; i++) { sub(/:.*/, "", owners[i]); print path, owners[i] }
        }'
}

while read -r preset part options; do
    if ! grep -q "^-- Generating done" "$work/$preset.log"; then
        fail "$preset: the configure failed: $(tail -n 10 "$work/$preset.log")"
        continue
    fi
    if [ ! -f "$work/$part.brought" ]; then
        fail "$part: what its list brings is not known: $(cat "$work/$part.err")"
        continue
    fi
    files_of "$work/$preset/CMakeCache.txt" >"$work/$preset.files"
    cut -d ' ' -f 2- "$work/$preset.files" | tr ' ' '\n' | owners_of >"$work/$preset.owners"
    # Each file as named, when dpkg knows it, and as resolved, which it must
    # know, of a package the list brings.
    awk -v preset="$preset" -v part="$part" '
        FILENAME == ARGV[1] { brought[$1] = 1; next }
        FILENAME == ARGV[2] { owners[$1] = owners[$1] " " $2; if ($2 in brought) good[$1] = 1; next }
        function known(path) { return (path in owners) || (substr(path, 5) in owners) }
        function fine(path) { return (path in good) || (substr(path, 5) in good) }
        function whose(path) { return (path in owners) ? owners[path] : owners[substr(path, 5)] }
        {
            if (!known($3)) print "FAIL: " preset ": " $1 ", " $3 ", is no package'"'"'s file"
            for (i = 2; i <= 3; i++)
                if (known($i) && !fine($i))
                    print "FAIL: " preset ": " $1 ", " $i ", is of" whose($i) \
                        ", which scripts/packages/" part " does not bring"
        }' "$work/$part.brought" "$work/$preset.owners" "$work/$preset.files" >"$work/$preset.failures"
    if [ -s "$work/$preset.failures" ]; then
        sort -u "$work/$preset.failures"
        failures=$((failures + $(sort -u "$work/$preset.failures" | wc -l)))
    else
        echo "$preset: $(wc -l <"$work/$preset.files") files found, each of a package scripts/packages/$part brings or of an Essential one"
    fi
done <"$work/presets"

[ "$failures" -eq 0 ] && echo "the presets' packages: all passed"
[ "$failures" -eq 0 ]
