#!/usr/bin/env bash
# Runs a benchmark and judges what it computed, not how fast it ran (the
# benchmark judges that, on a quiet machine).
#
#   tests/scripts/benchmark_figures.sh [--missing TEXT] --figure TEXT... -- PROGRAM [ARGS...]
#
# Each --figure names the start of a summary line that must show its figure.
# Without --missing the program computes every figure and exits 0, or 1 with a
# line that says which figure is over its goal. With --missing, the line that
# starts with TEXT says it cannot be computed and the program exits non-zero.
set -euo pipefail
figures=() missing=
while [ $# -gt 0 ]; do
    case $1 in
    --figure) figures+=("$2"); shift 2 ;;
    --missing) missing=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--missing TEXT] --figure TEXT... -- PROGRAM [ARGS...]" >&2; exit 2 ;;
    esac
done
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$@" >"$output" 2>&1 || status=$?
cat "$output"
echo "--- exit status $status"

source "$(dirname "$0")/checks.sh"
for figure in "${figures[@]}"; do
    lines=$(grep -F -- "$figure" "$output" || true)
    if [ -z "$lines" ]; then
        fail "no summary line '$figure'"
    elif grep -q "cannot be computed" <<<"$lines"; then
        fail "'$figure' has no figure: $lines"
    fi
done
if [ -n "$missing" ]; then
    grep -F -- "$missing" "$output" | grep -q "cannot be computed" || fail "'$missing' does not say it cannot be computed"
    [ "$status" -ne 0 ] || fail "the program exits 0 without the figure '$missing'"
else
    if grep -q "cannot be computed" "$output"; then
        fail "a figure cannot be computed"
    fi
    if [ "$status" -eq 1 ]; then
        grep -q -E "OVER THE GOAL|over the goal|BEYOND" "$output" || fail "exit status 1 with every figure within its goal"
    elif [ "$status" -ne 0 ]; then
        fail "exit status $status"
    fi
fi
[ "$failures" -eq 0 ]
