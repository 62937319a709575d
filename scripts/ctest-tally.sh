#!/usr/bin/env bash
# Counts what ctest ran, for the closing line of a run of several suites.
#
#   scripts/ctest-tally.sh run TALLY LABEL COMMAND...
#       Runs COMMAND, a ctest command line (behind setpriv or env if need be),
#       with --no-tests=error and a JUnit report added, and adds a line to the
#       file TALLY: the tests that ran and passed, those that failed and those
#       that did not run (skipped or disabled), and LABEL. Exits with ctest's
#       status, or 1 when ctest gave no count of its own.
#   scripts/ctest-tally.sh total TALLY
#       Prints "tests: P passed, F failed, S skipped", the sums of TALLY's
#       lines, and names the runs that gave no count; exits 1 unless some test
#       passed, none failed and every run gave its count.
#
# Passed are the tests the JUnit report shows as run without failure; failed
# is the count of ctest's own summary ("N% tests passed, F tests failed out of
# T"), which also counts a test whose program is missing (the report calls it
# not run); skipped is whatever else the report lists.
set -euo pipefail

run() {
    local tally=$1 label=$2
    shift 2
    local report status=0
    report=$(mktemp -d)
    trap "rm -rf '$report'" EXIT
    # The command may run as another user, who writes the report there.
    chmod 777 "$report"
    "$@" --no-tests=error --output-junit "$report/junit.xml" 2>&1 | tee "$report/output" || status=${PIPESTATUS[0]}
    local summary listed passed failed
    summary=$(sed 's/\x1b\[[0-9;]*m//g' "$report/output" |
        sed -En 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1/p' | tail -n 1)
    if [ -z "$summary" ] || [ ! -f "$report/junit.xml" ]; then
        echo "$label: ctest reported no count of tests run" >&2
        echo "0 0 0 uncounted $label" >>"$tally"
        return $((status == 0 ? 1 : status))
    fi
    failed=$summary
    listed=$(grep -c '<testcase ' "$report/junit.xml" || true)
    passed=$(grep -c '<testcase [^>]*status="run"' "$report/junit.xml" || true)
    echo "$passed $failed $((listed - passed - failed)) counted $label" >>"$tally"
    echo "$label: $passed passed, $failed failed, $((listed - passed - failed)) skipped"
    return "$status"
}

total() {
    local tally=$1 passed=0 failed=0 skipped=0 uncounted=() p f s kind label
    if [ -f "$tally" ]; then
        while read -r p f s kind label; do
            passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
            [ "$kind" = counted ] || uncounted+=("$label")
        done <"$tally"
    fi
    local line="tests: $passed passed, $failed failed, $skipped skipped"
    if [ ${#uncounted[@]} -gt 0 ]; then
        line+="; no count from: $(IFS=,; echo "${uncounted[*]}" | sed 's/,/, /g')"
    fi
    echo "$line"
    [ "$passed" -gt 0 ] && [ "$failed" -eq 0 ] && [ ${#uncounted[@]} -eq 0 ]
}

case ${1:-} in
run) [ $# -ge 4 ] || { echo "usage: $0 run TALLY LABEL COMMAND..." >&2; exit 2; }; shift; run "$@" ;;
total) [ $# -eq 2 ] || { echo "usage: $0 total TALLY" >&2; exit 2; }; total "$2" ;;
*) echo "usage: $0 run TALLY LABEL COMMAND... | total TALLY" >&2; exit 2 ;;
esac
