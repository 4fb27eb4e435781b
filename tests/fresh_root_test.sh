#!/bin/sh
# The README's commands on a new Debian 12 machine: a root made by mmdebstrap
# with only what such a machine has (the base system, apt, git and the
# certificates), the tree cloned into it, and there, as root and as a user
# who has sudo, each case in a root extracted afresh: scripts/run headless
# builds and reaches the sample's key wait, runs quietly once built, shows a
# picture named in the sample's place, and a failed build shows its log's
# end and where the whole is; configuring the whole tree says in one line
# each that the web page and vgaview.exe are not built; scripts/run-web serves the page at the
# address it prints; scripts/run-dos's install and build make VGAVIEW.COM.
# Needs root, mmdebstrap, unshare and a Debian mirror, read from this
# machine's apt sources; skips without them.
#   sh fresh_root_test.sh SOURCE_FOLDER
# The test's namespace and each case's call this file again:
#   sh fresh_root_test.sh --namespace WORK SOURCE_FOLDER
#   sh fresh_root_test.sh --case WORK SOURCE_FOLDER root|user run|web|dos
here=$(cd "$(dirname "$0")" && pwd)
self=$here/${0##*/}
. "$here/support/script_helpers.sh"
skip() {
    echo "SKIP: $*"
    exit 77
}
suite=bookworm
host_name=vgaview-fresh
# How long a phase took, for the log: $1 the phase, $2 what to add.
timed() {
    echo "$1: $(($(date +%s) - phase_start)) s${2:-}"
    phase_start=$(date +%s)
}

# Outside: the checks that skip, the mirror, and the namespace everything
# else runs in, so that its mounts and processes end with it.
from_outside() {
    [ "$(id -u)" -eq 0 ] || skip "needs root, to make a Debian root and mount in it"
    command -v mmdebstrap >/dev/null || skip "needs mmdebstrap (scripts/install-deps installs it)"
    command -v unshare >/dev/null || skip "needs unshare (util-linux)"
    top=$(cd "$1" && pwd -P)
    make_work_folder
    # This machine's Debian 12 sources as apt reads them (one-line or deb822),
    # one line a site and suite, so that the root uses the same mirror.
    # shellcheck disable=SC2016 # apt's own placeholders
    apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI) $(COMPONENT)' \
        'Identifier: Packages' | sort -u |
        awk -v suite="$suite" '
            ($1 == suite || $1 == suite "-updates" || $1 == suite "-security") && $3 == "main" {
                print "deb " $2 " " $1 " main"
            }' >"$work/sources.list"
    [ -s "$work/sources.list" ] ||
        skip "this machine's apt sources name no Debian 12 ($suite) mirror"
    mirror=$(awk 'NR == 1 { print $2 }' "$work/sources.list")
    /usr/lib/apt/apt-helper download-file "${mirror}dists/$suite/InRelease" "$work/InRelease" \
        >"$work/probe.log" 2>&1 ||
        skip "no mirror reachable: $mirror: $(sed -n 's/^E: Failed to fetch [^ ]*  *//p' "$work/probe.log" | head -n 1)"
    # --kill-child: killed (the test timed out, Ctrl-C), it takes every
    # process in the namespace with it.
    unshare --mount --pid --fork --uts --kill-child sh "$self" --namespace "$work" "$top" &
    inner=$!
    at_end="kill -KILL $inner 2>/dev/null"
    wait "$inner"
    status=$?
    at_end=""
    exit "$status"
}

# In the test's namespace: the root made once, as a tarball, then the cases.
in_namespace() {
    work=$1
    top=$2
    hostname "$host_name" || exit 1
    # This machine's apt cache below an overlay: the .debs it holds are
    # reused and never changed; what the cases download lands in cache-new,
    # shared by the cases of this run.
    mkdir "$work/cache" "$work/cache-new" "$work/cache-overlay"
    downloads=$work/cache-new
    if ! mount -t overlay overlay -o "lowerdir=/var/cache/apt/archives,upperdir=$work/cache-new,workdir=$work/cache-overlay" \
        "$work/cache" 2>"$work/overlay.log"; then
        echo "note: this machine's apt cache is not reused: $(cat "$work/overlay.log")"
        downloads=$work/cache
    fi
    mkdir -p "$work/cache/partial"
    phase_start=$(date +%s)
    # The cache is bound in for the downloads and taken out again before
    # mmdebstrap's clean-up would empty it.
    # shellcheck disable=SC2016 # a hook gets the root as $1
    set -- --variant=apt --include=ca-certificates,git --skip=essential/unlink \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="mount --bind '$work/cache' \"\$1/var/cache/apt/archives\"" \
        --customize-hook='umount "$1/var/cache/apt/archives"' \
        --customize-hook="echo $host_name >\"\$1/etc/hostname\"" \
        --customize-hook="printf '127.0.0.1\tlocalhost\n127.0.1.1\t$host_name\n' >\"\$1/etc/hosts\""
    # The network here shows certificates of an authority this machine
    # added; the root needs them too, as npm does for the registry.
    if [ -d /usr/local/share/ca-certificates ]; then
        # shellcheck disable=SC2016 # a hook gets the root as $1
        set -- "$@" --customize-hook='sync-in /usr/local/share/ca-certificates /usr/local/share/ca-certificates' \
            --customize-hook='chroot "$1" update-ca-certificates'
    fi
    if ! TMPDIR=$work mmdebstrap "$@" "$suite" "$work/root.tar" "$work/sources.list" \
        >"$work/mmdebstrap.log" 2>&1; then
        tail -n 20 "$work/mmdebstrap.log"
        echo "FAIL: mmdebstrap could not make the root (the log's end above)"
        exit 1
    fi
    timed "made the root ($(du -m "$work/root.tar" | cut -f 1) MB)"
    for who in root user; do
        for what in run web dos; do
            mkdir "$work/root" "$work/$who-$what"
            tar -xpf "$work/root.tar" -C "$work/root" || exit 1
            unshare --mount --pid --fork --kill-child sh "$self" --case "$work" "$top" "$who" "$what"
            status=$?
            [ "$status" -eq 0 ] || failures=$((failures + 1))
            rm -rf --one-file-system "$work/root"
            timed "$what as $who" ", $(du -sm "$downloads" | cut -f 1) MB downloaded by now"
        done
    done
    [ "$failures" -eq 0 ] && echo "fresh root: all passed"
    [ "$failures" -eq 0 ]
}

# As root in the root, for setting it up: apt-get and the like.
as_root() {
    timeout 900 chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        sh -c "$1"
}
# As the person, in their clone of the tree, without a terminal or input:
# $1 the command line. Each step bounded: 15 minutes is some twenty times
# an install and build here.
as_person() {
    if [ "$who" = root ]; then
        set -- "$1" env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    else
        set -- "$1" setpriv --reuid=tester --regid=tester --init-groups env -i HOME=/home/tester \
            USER=tester LOGNAME=tester SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
    fi
    command=$1
    shift
    timeout 900 chroot "$root" "$@" sh -c "cd ~/vgaview && $command" </dev/null
}

# In a case's own namespace: the root's mounts, the person, the clone, then
# the case.
in_case() {
    work=$1
    top=$2
    who=$3
    what=$4
    root=$work/root
    out=$work/$who-$what
    phase_start=$(date +%s)
    # The root a mount point of its own, or an unshare -m inside fails.
    mount --bind "$root" "$root" &&
        mount -t proc proc "$root/proc" &&
        mount -t sysfs -o ro sysfs "$root/sys" &&
        mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts" &&
        mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx" &&
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm" &&
        mount --bind "$work/cache" "$root/var/cache/apt/archives" || exit 1
    home=/root
    if [ "$who" = user ]; then
        home=/home/tester
        # A person's machine with sudo, with no package lists, as the root.
        as_root "apt-get update && apt-get install -y --no-install-recommends sudo &&
            rm -f /var/lib/apt/lists/*_* &&
            adduser --disabled-password --gecos '' tester && adduser tester sudo &&
            echo 'tester ALL=(ALL:ALL) NOPASSWD: ALL' >/etc/sudoers.d/tester &&
            chmod 440 /etc/sudoers.d/tester" >"$out/sudo.log" 2>&1 ||
            { tail -n 20 "$out/sudo.log"; echo "FAIL: could not install sudo or add the user"; exit 1; }
    fi
    # The tree as a person gets it: a clone; a source that is no git
    # checkout (a tarball's), as it is.
    if [ "$(git -c safe.directory='*' -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
        git -c safe.directory='*' clone -q --no-hardlinks "$top" "$root$home/vgaview" ||
            { echo "FAIL: could not clone $top"; exit 1; }
    else
        copy_of_tree "$top" "$root$home/vgaview" || { echo "FAIL: could not copy $top"; exit 1; }
    fi
    [ "$who" = root ] || chroot "$root" chown -R tester:tester "$home/vgaview"
    timed "  $what as $who: set up"
    "case_$what"
    # The user's installs went through sudo: apt names who asked.
    [ "$who" = root ] || grep -q "^Requested-By: tester " "$root/var/log/apt/history.log" ||
        fail "the user's install did not go through sudo: $(said "$root/var/log/apt/history.log")"
    [ "$failures" -eq 0 ]
}

# What a failed step printed, for the message.
said() {
    for file in "$@"; do
        [ ! -s "$file" ] || { echo "--- ${file##*/}:"; tail -n 15 "$file"; }
    done
}

case_run() {
    # At the key wait with its input at its end, a headless run takes Enter.
    as_person "mkdir ../capture && scripts/run --display=none --capture=../capture" \
        >"$out/sample.out" 2>"$out/sample.err"
    status=$?
    timed "  run as $who: scripts/run"
    [ "$status" -eq 0 ] && [ -s "$root$home/capture/wait.png" ] ||
        fail "scripts/run --display=none as $who: status $status, no key wait: $(said "$out/sample.out" "$out/sample.err")"
    # The sample is the picture when none is named.
    as_person "mkdir ../expected && build-run/vgaview --display=none --capture=../expected samples/train.tga" \
        >"$out/expected.out" 2>&1
    cmp -s "$root$home/capture/wait.png" "$root$home/expected/wait.png" ||
        fail "scripts/run as $who did not show the sample: $(said "$out/expected.out")"
    as_person "scripts/run --version" >"$out/version.out" 2>"$out/version.err"
    status=$?
    version=$(sed -n 's/^project(vgaview VERSION \([0-9.]*\).*/\1/p' "$root$home/vgaview/CMakeLists.txt")
    [ "$status" -eq 0 ] && [ "$(cat "$out/version.out")" = "vgaview $version" ] &&
        [ ! -s "$out/version.err" ] ||
        fail "scripts/run --version as $who, once built, was not quiet: status $status: $(said "$out/version.out" "$out/version.err")"
    as_person "scripts/run -d none ../missing.tga" >"$out/missing.out" 2>&1
    status=$?
    [ "$status" -eq 2 ] ||
        fail "a picture named was not shown in the sample's place (status $status): $(said "$out/missing.out")"
    as_person "cmake -S . -B ../whole -DBUILD_TESTING=OFF" >"$out/whole.out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "the whole tree did not configure as $who: $(said "$out/whole.out")"
    [ "$(grep -c "^vgaview: .* is not built" "$out/whole.out")" -eq 2 ] &&
        grep -q "^vgaview: the web page is not built: no clang++-14, wasm-ld, wasm-opt, terser (apt-get install clang-14 lld-14 binaryen terser)$" "$out/whole.out" &&
        grep -q "^vgaview: vgaview.exe is not built: no x86_64-w64-mingw32-g++-posix (apt-get install g++-mingw-w64-x86-64)$" "$out/whole.out" ||
        fail "configure did not say in one line each that the web page and vgaview.exe are skipped: $(grep vgaview "$out/whole.out")"
    as_person "echo '#error the build is broken here' >>linux/main.cpp && scripts/run --version" \
        >"$out/broken.out" 2>"$out/broken.err"
    status=$?
    [ "$status" -eq 1 ] && grep -q "the build is broken here" "$out/broken.err" &&
        grep -qx "vgaview: the build failed; the whole log: $home/vgaview/build-run/build.log" "$out/broken.err" ||
        fail "a failed build did not show its log's end and where it is (status $status): $(said "$out/broken.err")"
    [ ! -s "$out/broken.out" ] || fail "a failed build wrote to standard output: $(said "$out/broken.out")"
    timed "  run as $who: the rest"
}

# A line from scripts/run-web, or its end.
said_or_ended() {
    grep -q . "$out/web.out" || ! kill -0 "$server" 2>/dev/null
}

case_web() {
    # The server's own pid, for stopping it: run-web execs it.
    as_person 'echo $$ >../server.pid && exec scripts/run-web' >"$out/web.out" 2>"$out/web.err" &
    server=$!
    wait_for 6000 said_or_ended
    timed "  web as $who: scripts/run-web to its address"
    address=$(sed -n 's|^vgaview: open \(http://127\.0\.0\.1:[0-9]*/\)$|\1|p' "$out/web.out")
    if [ -z "$address" ] || [ "$(wc -l <"$out/web.out")" -ne 1 ]; then
        fail "scripts/run-web as $who did not print its address alone: $(said "$out/web.out" "$out/web.err")"
    else
        # Only the install's one line before it.
        [ "$(grep -cv "^installing:" "$out/web.err")" -eq 0 ] ||
            fail "scripts/run-web as $who said more than its address: $(said "$out/web.err")"
        as_person "python3 -c 'import sys, urllib.request
page = urllib.request.urlopen(sys.argv[1]).read().decode()
module = urllib.request.urlopen(sys.argv[1] + \"vgaview.wasm\").read()
sys.exit(0 if \"vgaview.js\" in page and module[:4] == b\"\\0asm\" else 1)' $address" \
            >"$out/fetch.out" 2>&1 ||
            fail "$address does not serve the page, fetched in the root as $who: $(said "$out/fetch.out")"
    fi
    kill "$(cat "$root$home/server.pid" 2>/dev/null)" 2>/dev/null || kill "$server" 2>/dev/null
    wait "$server"
    for other in build build-run build-dos; do
        [ ! -e "$root$home/vgaview/$other" ] || fail "scripts/run-web as $who built $other too"
    done
}

case_dos() {
    # scripts/run-dos up to its build: past it DOSBox wants a display and a
    # key. Its own text, stopped after the line that builds, so that its own
    # install is the one tested.
    grep -qx "    scripts/build dos" "$root$home/vgaview/scripts/run-dos" ||
        { fail "scripts/run-dos has no line '    scripts/build dos' to stop after"; return; }
    as_person "sh -c \"\$(sed '/^    scripts\\/build dos\$/a exit 0' scripts/run-dos)\" scripts/run-dos" \
        >"$out/dos.out" 2>"$out/dos.err"
    status=$?
    timed "  dos as $who: scripts/run-dos's install and build"
    # A .COM fits its segment after the 256 bytes of its PSP.
    com=$root$home/vgaview/build-dos/VGAVIEW.COM
    [ "$status" -eq 0 ] && [ -s "$com" ] && [ "$(wc -c <"$com")" -lt 65280 ] ||
        fail "scripts/run-dos as $who did not build VGAVIEW.COM (status $status): $(said "$out/dos.out" "$out/dos.err")"
    as_root "command -v dosbox" >/dev/null ||
        fail "scripts/run-dos as $who did not install DOSBox: $(said "$out/dos.err")"
    [ ! -e "$root$home/vgaview/build-run" ] || fail "scripts/run-dos as $who built vgaview too"
}

case ${1:-} in
--namespace)
    shift
    in_namespace "$@"
    ;;
--case)
    shift
    in_case "$@"
    ;;
*) from_outside "$@" ;;
esac
