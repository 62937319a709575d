#!/usr/bin/env bash
# Configures a build folder for one of the scripts' purposes, every option that
# decides what the folder builds set explicitly: a folder configured before for
# another purpose (scripts/run.sh's build has no tests) is turned to this one.
#
#   scripts/configure.sh dialog|tests|sanitized FOLDER [cmake options]
#
#   dialog     the library and the host, no tests, no benchmarks (scripts/run.sh)
#   tests      the plain build of the test suite and the benchmarks, warnings fail it
#   sanitized  the test suite under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
sources=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 dialog|tests|sanitized FOLDER [cmake options]" >&2; exit 2; }
purpose=$1 folder=$2
shift 2
case $purpose in
dialog) options=(-DWIZARD_TESTS=OFF -DWIZARD_BENCH=OFF -DWIZARD_SANITIZE=OFF -DWIZARD_FUZZ=OFF) ;;
tests) options=(-DWIZARD_TESTS=ON -DWIZARD_BENCH=ON -DWIZARD_SANITIZE=OFF -DWIZARD_FUZZ=OFF -DWIZARD_WERROR=ON) ;;
sanitized) options=(-DWIZARD_TESTS=ON -DWIZARD_BENCH=OFF -DWIZARD_SANITIZE=ON -DWIZARD_FUZZ=OFF) ;;
*) echo "$0: unknown purpose '$purpose' (dialog, tests or sanitized)" >&2; exit 2 ;;
esac
exec cmake -S "$sources" -B "$folder" -G Ninja "${options[@]}" "$@" >/dev/null
