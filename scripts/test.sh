#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the
# run, leaks included), then a short run of each fuzz target from its seed
# corpus (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DWIZARD_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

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
echo "tests: $((plain + sanitized)) passed, 0 failed"
