# Shared by the test scripts: sourced, not run.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits, bounded, for a condition to hold: $1 tries of 0.1 s, then the command.
wait_for() {
    tries=$1
    shift
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
