#!/usr/bin/env bash
# scripts/ctest-tally.sh over small CTest projects: the closing line counts the
# tests each ctest run reported as run and passed, never a listed test that
# did not run, and a run of a folder without tests fails.
#
#   tests/scripts/ctest_tally.sh SOURCE_DIR
set -euo pipefail
tally_script=$1/scripts/ctest-tally.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# A CTest project in $work/NAME, one test of each outcome given (pass, fail,
# skip by output, skip by exit code, disabled, missing program), its tests
# behind an option as the project's own are; configured with OPTION.
project() {
    local name=$1 option=$2 kind index=0
    shift 2
    mkdir -p "$work/$name"
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(tally NONE)'
        echo 'option(TALLY_TESTS "The tests" ON)'
        echo 'if(TALLY_TESTS)'
        echo '    enable_testing()'
        for kind in "$@"; do
            index=$((index + 1))
            case $kind in
            pass) echo "    add_test(NAME t$index COMMAND \${CMAKE_COMMAND} -E true)" ;;
            fail) echo "    add_test(NAME t$index COMMAND \${CMAKE_COMMAND} -E false)" ;;
            skip-output)
                echo "    add_test(NAME t$index COMMAND \${CMAKE_COMMAND} -E echo \"[  SKIPPED ] needs root\")"
                echo "    set_tests_properties(t$index PROPERTIES SKIP_REGULAR_EXPRESSION \"SKIPPED\")" ;;
            skip-code)
                echo "    add_test(NAME t$index COMMAND sh -c \"exit 77\")"
                echo "    set_tests_properties(t$index PROPERTIES SKIP_RETURN_CODE 77)" ;;
            disabled)
                echo "    add_test(NAME t$index COMMAND \${CMAKE_COMMAND} -E true)"
                echo "    set_tests_properties(t$index PROPERTIES DISABLED TRUE)" ;;
            missing) echo "    add_test(NAME t$index COMMAND $work/no-such-program)" ;;
            esac
        done
        echo 'endif()'
    } >"$work/$name/CMakeLists.txt"
    cmake -S "$work/$name" -B "$work/$name/build" "$option" >/dev/null
}

# Runs ctest on project NAME through the tally script into TALLY; prints
# its exit status.
tally_run() {
    local tally=$1 name=$2 status=0
    shift 2
    "$tally_script" run "$tally" "$name" "$@" ctest --test-dir "$work/$name/build" >"$work/$name.out" 2>&1 || status=$?
    echo "$status"
}

# The closing line of TALLY and the total's exit status.
closing() {
    local status=0 line
    line=$("$tally_script" total "$1") || status=$?
    echo "$line (exit $status)"
}

project tests-off -DTALLY_TESTS=OFF pass pass
project mixed -DTALLY_TESTS=ON pass pass skip-output skip-code disabled
project failing -DTALLY_TESTS=ON pass fail missing
project passing -DTALLY_TESTS=ON pass pass pass

expect "a folder configured without tests fails its run" "$(tally_run "$work/off.tally" tests-off)" 8
expect "and the closing line counts nothing and names the run" "$(closing "$work/off.tally")" \
    "tests: 0 passed, 0 failed, 0 skipped; no count from: tests-off (exit 1)"

# ctest's own summary says "100% tests passed ... out of 4" here: it counts
# the skipped tests as passed.
expect "skipped and disabled tests pass the run" "$(tally_run "$work/mixed.tally" mixed)" 0
expect "and are counted as skipped, not passed" "$(closing "$work/mixed.tally")" "tests: 2 passed, 0 failed, 3 skipped (exit 0)"
expect "the run's own line says the same" "$(tail -n 1 "$work/mixed.out")" "mixed: 2 passed, 0 failed, 3 skipped"

expect "a failing test and a missing program fail the run" "$(tally_run "$work/failing.tally" failing)" 8
expect "and both are counted as failed" "$(closing "$work/failing.tally")" "tests: 1 passed, 2 failed, 0 skipped (exit 1)"

expect "a ctest behind env runs" "$(tally_run "$work/sum.tally" passing env TALLY=1)" 0
expect "runs add up" "$(tally_run "$work/sum.tally" mixed)" 0
expect "to one closing line" "$(closing "$work/sum.tally")" "tests: 5 passed, 0 failed, 3 skipped (exit 0)"
expect "one run without tests among them fails the total" "$(tally_run "$work/sum.tally" tests-off)" 8
expect "which names it" "$(closing "$work/sum.tally")" \
    "tests: 5 passed, 0 failed, 3 skipped; no count from: tests-off (exit 1)"

expect "no tally at all counts nothing" "$(closing "$work/never-written.tally")" "tests: 0 passed, 0 failed, 0 skipped (exit 1)"

[ "$failures" -eq 0 ]
