#!/usr/bin/env bash
# Fuzzes the exchange-file reader and the import with libFuzzer.
#
#   scripts/fuzz.sh [seconds per target]     (default 600)
#
# Builds the fuzz targets with clang++ into build-fuzz/ and runs each one for
# the given time, starting from its seed corpus in fuzz/corpus/<target>/.
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/ for the
# next run; an input that crashes a target is saved as
# build-fuzz/crashes/<target>-crash-* and the run fails. Such an input belongs
# in fuzz/corpus/<target>/ once its fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
targets=(fuzz_exchange_reader fuzz_import)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DWIZARD_FUZZ=ON -DWIZARD_TESTS=OFF -DWIZARD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers -j "$(nproc)"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "Fuzzing $target for $seconds s"
    "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/$target.log" \
        || { tail -n 60 "build-fuzz/$target.log"; exit 1; }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "build-fuzz/$target.log"
done
