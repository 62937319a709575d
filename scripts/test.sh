#!/usr/bin/env bash
# Builds everything and runs every test: the plain build (run as root, also
# once more as the unprivileged user nobody), then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run,
# leaks included), then a short run of each fuzz target from its seed corpus
# (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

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
    trap "chown -R $owner build; rm -rf $home" EXIT
    local as_nobody=(setpriv --reuid="$uid" --regid="$gid" --clear-groups
        env HOME="$home" USER=nobody LOGNAME=nobody TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/runtime"
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
        XDG_STATE_HOME="$home/.local/state")
    if "${as_nobody[@]}" test -r "$PWD/CMakeLists.txt"; then
        echo "The plain suite once more as nobody"
        "${as_nobody[@]}" ctest --test-dir build --output-on-failure -j "$jobs"
    else
        # The tree lies in a folder nobody cannot enter (a checkout under
        # /root): that user builds a copy of the sources of its own instead.
        echo "The plain suite once more as nobody, in a copy of the sources ($PWD is closed to nobody)"
        tar --exclude='./build*' -cf - . | (mkdir "$home/src" && cd "$home/src" && tar -xf -)
        chown -R "$uid:$gid" "$home/src"
        "${as_nobody[@]}" cmake -S "$home/src" -B "$home/src/build" -G Ninja -DWIZARD_WERROR=ON >/dev/null
        "${as_nobody[@]}" cmake --build "$home/src/build" -j "$jobs"
        "${as_nobody[@]}" ctest --test-dir "$home/src/build" --output-on-failure -j "$jobs"
    fi
    chown -R "$owner" build
    rm -rf "$home"
    trap - EXIT
}

cmake -S . -B build -G Ninja -DWIZARD_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
if [ "$(id -u)" -eq 0 ]; then
    run_plain_suite_as_nobody
fi

cmake -S . -B build-sanitize -G Ninja -DWIZARD_SANITIZE=ON -DWIZARD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh 30

# Every stage above stops the run on its first failure, so reaching this
# line means every test of both builds passed.
plain=$(ctest --test-dir build -N 2>/dev/null | sed -n 's/^Total Tests: //p')
sanitized=$(ctest --test-dir build-sanitize -N 2>/dev/null | sed -n 's/^Total Tests: //p')
runs_of_plain=1
if [ "$(id -u)" -eq 0 ]; then
    runs_of_plain=2
fi
echo "tests: $((runs_of_plain * plain + sanitized)) passed, 0 failed"
