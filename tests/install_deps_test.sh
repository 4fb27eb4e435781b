#!/bin/sh
# scripts/install-deps as root, through sudo, and for a person with neither,
# against an apt-get and a sudo of the test's own, on package lists of the
# test's own: root and sudo run apt-get update, then apt-get install with
# DEBIAN_FRONTEND=noninteractive (given to sudo as its argument: sudo
# resets the environment); a person with neither is told what is missing
# and the commands for root, update first (a machine that never ran it
# finds no package); a failed apt-get shows its words. Only the packages
# missing are named, once, those of an included list too; one that an
# installed package provides is there. --list prints a part's packages; an
# unknown part or no part is refused.
#   sh install_deps_test.sh SOURCE_FOLDER
top=$(cd "$1" && pwd)
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder
mkdir -p "$work/scripts/packages"
cp "$top/scripts/install-deps" "$work/scripts/install-deps"
# One package surely installed, one surely not (twice, once through the
# list included), and one that mawk, which Debian always has, provides.
cat >"$work/scripts/packages/probe" <<'EOF'
# a comment, and a blank line

@included
vgaview-no-such-package   # the one missing
awk
EOF
printf 'coreutils\nvgaview-no-such-package\n' >"$work/scripts/packages/included"
# The commands the script uses, and none else: no real apt-get or sudo.
mkdir "$work/tools"
for tool in sh dirname dpkg-query grep sed awk id mktemp rm tail cat env; do
    ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
# apt-get writes what it was asked, and the DEBIAN_FRONTEND it got, to
# apt.log; it fails when apt-fails exists.
cat >"$work/tools/apt-get" <<EOF
#!/bin/sh
echo "\${DEBIAN_FRONTEND:-unset} \$*" >>"$work/apt.log"
[ ! -e "$work/apt-fails" ] || { echo "E: Unable to locate package \$*"; exit 100; }
EOF
# sudo as Debian's sudoers has it (env_reset): the command gets PATH and
# the NAME=value words before it, nothing else of the caller's environment.
cat >"$work/sudo" <<'EOF'
#!/bin/sh
exec env -i PATH="$PATH" "$@"
EOF
chmod +x "$work/tools/apt-get" "$work/sudo"

# CASE USER: install-deps run as USER (root, sudo: a person with sudo,
# nobody: one with neither), apt-get failing when CASE is fails.
run_case() {
    rm -rf "${work:?}/bin" "$work/apt.log" "$work/apt-fails" "$work/tmp"
    mkdir "$work/bin" "$work/tmp"
    [ "$1" != fails ] || : >"$work/apt-fails"
    uid=0
    [ "$2" = root ] || uid=1000
    printf '#!/bin/sh\necho %s\n' "$uid" >"$work/bin/id"
    chmod +x "$work/bin/id"
    [ "$2" != sudo ] || ln -s "$work/sudo" "$work/bin/sudo"
    env -i PATH="$work/bin:$work/tools" TMPDIR="$work/tmp" sh "$work/scripts/install-deps" \
        --for probe >"$work/out.txt" 2>"$work/err.txt"
    status=$?
    touch "$work/apt.log"
    [ ! -s "$work/out.txt" ] || fail "$1: standard output: $(cat "$work/out.txt")"
    [ -z "$(ls "$work/tmp")" ] || fail "$1: left in TMPDIR: $(ls "$work/tmp")"
}
expect() { # CASE STATUS: the status, and the lines of err.txt as given on standard input
    [ "$status" -eq "$2" ] || fail "$1: status $status, not $2: $(cat "$work/err.txt")"
    cat >"$work/expected.txt"
    cmp -s "$work/expected.txt" "$work/err.txt" ||
        fail "$1: said $(cat "$work/err.txt"), not $(cat "$work/expected.txt")"
}
installed="noninteractive install -y --no-install-recommends vgaview-no-such-package"

for case in root sudo; do
    run_case "$case" "$case"
    expect "$case" 0 <<'EOF'
installing: vgaview-no-such-package
EOF
    [ "$(cat "$work/apt.log")" = "$(printf 'noninteractive update\n%s' "$installed")" ] ||
        fail "$case: apt-get was asked: $(cat "$work/apt.log")"
done

run_case nobody nobody
expect nobody 1 <<'EOF'
vgaview: these packages are missing: vgaview-no-such-package
vgaview: install them as root with: apt-get update && apt-get install -y --no-install-recommends vgaview-no-such-package
EOF
[ ! -s "$work/apt.log" ] || fail "nobody: apt-get was run: $(cat "$work/apt.log")"

run_case fails sudo
[ "$status" -eq 1 ] || fail "fails: status $status, not 1"
grep -q "^E: Unable to locate package" "$work/err.txt" &&
    [ "$(tail -n 1 "$work/err.txt")" = "vgaview: apt-get could not install: vgaview-no-such-package" ] ||
    fail "fails: apt-get's words and the package not shown: $(cat "$work/err.txt")"

# The list, and the refusals, with nothing installed.
rm -f "$work/apt.log"
deps() { env -i PATH="$work/tools" TMPDIR="$work/tmp" sh "$work/scripts/install-deps" "$@"; }
deps --list --for probe >"$work/out.txt" 2>"$work/err.txt"
status=$?
expect list 0 </dev/null
[ "$(cat "$work/out.txt")" = "$(printf 'coreutils\nvgaview-no-such-package\nawk')" ] ||
    fail "list: printed $(cat "$work/out.txt")"
deps --for probe --for nosuch >"$work/out.txt" 2>"$work/err.txt"
status=$?
expect unknown 2 <<'EOF'
vgaview: no package list nosuch; scripts/packages/ has: included probe
EOF
deps >"$work/out.txt" 2>"$work/err.txt"
status=$?
expect usage 2 <<'EOF'
usage: scripts/install-deps [--list] --for PART [--for PART]...
PART, one of: included probe
EOF
[ ! -e "$work/apt.log" ] || fail "the list or a refusal ran apt-get: $(cat "$work/apt.log")"

[ "$failures" -eq 0 ] && echo "install-deps as root, with sudo and without: all passed"
[ "$failures" -eq 0 ]
