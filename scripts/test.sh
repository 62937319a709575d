#!/usr/bin/env bash
# Builds everything and runs every test: the plain build (run as root, also
# once more as the unprivileged user nobody), then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run,
# leaks included), then a short run of each fuzz target from its seed corpus
# (scripts/fuzz.sh runs them longer). The closing line adds up the tests each
# ctest run reported as passed, failed and skipped (scripts/ctest-tally.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
tally=$(mktemp)
trap "rm -f $tally" EXIT

# Runs a ctest command and counts what it ran. A run that fails, as a run of
# no test does, ends the script with the count so far.
counted_ctest() {
    local label=$1
    shift
    if ! scripts/ctest-tally.sh run "$tally" "$label" "$@"; then
        scripts/ctest-tally.sh total "$tally" || true
        exit 1
    fi
}

# Runs the plain suite as nobody, the way a contributor runs ctest: the build
# tree is the user's for the run (given back to its owner afterwards), the
# sources are only readable, and HOME, TMPDIR and the XDG folders are the
# user's own, in a private folder removed afterwards.
run_plain_suite_as_nobody() {
    local uid gid owner home
    uid=$(id -u nobody) || { echo "the unprivileged run needs the user nobody" >&2; return 1; }
    gid=$(id -g nobody)
    owner=$(stat -c %u:%g build)
    home=$(mktemp -d /tmp/wizard-nobody.XXXXXX)
    mkdir -p "$home/tmp" "$home/runtime"
    chown -R "$uid:$gid" "$home" build
    chmod 700 "$home" "$home/runtime"
    trap "chown -R $owner build; rm -rf $home $tally" EXIT
    local as_nobody=(setpriv --reuid="$uid" --regid="$gid" --clear-groups
        env HOME="$home" USER=nobody LOGNAME=nobody TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/runtime"
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
        XDG_STATE_HOME="$home/.local/state")
    if "${as_nobody[@]}" test -r "$PWD/CMakeLists.txt"; then
        echo "The plain suite once more as nobody"
        counted_ctest "the plain suite as nobody" "${as_nobody[@]}" ctest --test-dir build --output-on-failure -j "$jobs"
    else
        # The tree lies in a folder nobody cannot enter (a checkout under
        # /root): that user builds a copy of the sources of its own instead.
        echo "The plain suite once more as nobody, in a copy of the sources ($PWD is closed to nobody)"
        tar --exclude='./build*' -cf - . | (mkdir "$home/src" && cd "$home/src" && tar -xf -)
        chown -R "$uid:$gid" "$home/src"
        "${as_nobody[@]}" "$home/src/scripts/configure.sh" tests "$home/src/build"
        "${as_nobody[@]}" cmake --build "$home/src/build" -j "$jobs"
        counted_ctest "the plain suite as nobody, in a copy" \
            "${as_nobody[@]}" ctest --test-dir "$home/src/build" --output-on-failure -j "$jobs"
    fi
    chown -R "$owner" build
    rm -rf "$home"
    trap "rm -f $tally" EXIT
}

# Each folder is configured for the suite whatever configured it before:
# scripts/run.sh turns the tests of build off.
scripts/configure.sh tests build
cmake --build build -j "$jobs"
counted_ctest "the plain suite" ctest --test-dir build --output-on-failure -j "$jobs"
if [ "$(id -u)" -eq 0 ]; then
    run_plain_suite_as_nobody
fi

scripts/configure.sh sanitized build-sanitize
cmake --build build-sanitize -j "$jobs"
counted_ctest "the sanitized suite" env \
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh 30

scripts/ctest-tally.sh total "$tally"
