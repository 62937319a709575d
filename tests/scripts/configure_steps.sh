#!/usr/bin/env bash
# The configure steps of scripts/run.sh and scripts/test.sh, run in that order
# on one scratch folder in place of build: run.sh's turns the tests off, and
# test.sh's turns them and the benchmarks on again, then the sanitized build's
# step turns a plain folder into one with the sanitizers and tests.
#
#   tests/scripts/configure_steps.sh SOURCE_DIR
set -euo pipefail
sources=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# The line of Script that configures Folder, run on the scratch folder.
configure_as() {
    local script=$1 folder=$2 line
    line=$(grep -E "^scripts/configure\.sh [a-z]+ $folder\$" "$sources/$script") || {
        echo "FAILED: $script has no line 'scripts/configure.sh PURPOSE $folder'"
        return 1
    }
    echo "$script: $line"
    (cd "$sources" && ${line% *} "$work/build")
}

options() {
    sed -En 's/^(WIZARD_(TESTS|BENCH|SANITIZE|FUZZ)):BOOL=(.*)$/\1=\3/p' "$work/build/CMakeCache.txt" | sort | tr '\n' ' '
}

listed_tests() {
    ctest --test-dir "$work/build" -N | sed -n 's/^Total Tests: //p'
}

configure_as scripts/run.sh build
expect "run.sh's folder" "$(options)" "WIZARD_BENCH=OFF WIZARD_FUZZ=OFF WIZARD_SANITIZE=OFF WIZARD_TESTS=OFF "
expect "has no tests" "$(listed_tests)" 0

configure_as scripts/test.sh build
expect "test.sh's plain step on it" "$(options)" "WIZARD_BENCH=ON WIZARD_FUZZ=OFF WIZARD_SANITIZE=OFF WIZARD_TESTS=ON "
tests=$(listed_tests)
[ "$tests" -gt 0 ] || expect "lists tests" "$tests" "more than 0"

configure_as scripts/test.sh build-sanitize
expect "test.sh's sanitized step on the same folder" "$(options)" \
    "WIZARD_BENCH=OFF WIZARD_FUZZ=OFF WIZARD_SANITIZE=ON WIZARD_TESTS=ON "

[ "$failures" -eq 0 ]
