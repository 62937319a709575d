#!/usr/bin/env bash
# Fuzzes the exchange-file reader and the import with libFuzzer.
#
#   scripts/fuzz.sh [seconds per target]     (default 600)
#
# Builds the fuzz targets with clang++ into build-fuzz/ and runs each one for
# the given time, starting from its seed corpus in fuzz/corpus/<target>/.
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/ for the
# next run; an input that stops a target (a crash, a leak, a timeout, memory
# beyond the limit) is saved as build-fuzz/crashes/<target>-<kind>-*, run once
# more for its whole report, and the run fails. Such an input belongs in
# fuzz/corpus/<target>/ once its fault is fixed. A target that ran no input
# fails the run too. Each target's figures end with its peak resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
targets=(fuzz_exchange_reader fuzz_import)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DWIZARD_FUZZ=ON -DWIZARD_TESTS=OFF -DWIZARD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers -j "$(nproc)"

# The sanitizer's own memory stays flat, so that libFuzzer's limit on the
# resident memory (2 GB) measures the code's. AddressSanitizer keeps every
# allocation's stack for the whole run, and Qt's libraries have no frame
# pointers: the fast unwinder takes values beyond their frames for return
# addresses, so nearly every stack is new and the store grows by about 50 MB a
# minute. Fuzzing keeps one frame of each allocation's stack, and an input that
# stops a target is run again with whole stacks for the report. A quarantine
# of 64 MB in place of 256 MB still holds back what the last hundreds of runs
# freed.
fuzzing_asan=halt_on_error=1:detect_leaks=1:quarantine_size_mb=64:malloc_context_size=1
reporting_asan=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Shows why Target stopped: the end of its log, then the input it saved,
# run once more with whole allocation stacks.
report_failure() {
    local target=$1 input
    tail -n 30 "build-fuzz/$target.log"
    input=$(find build-fuzz/crashes -name "$target-*" -newer "build-fuzz/$target.started" | head -n 1)
    if [ -n "$input" ]; then
        echo "The input that stopped $target, run again: $input"
        ASAN_OPTIONS=$reporting_asan "build-fuzz/bin/$target" -timeout=10 "$input" 2>&1 | tail -n 80 || true
    fi
}

mkdir -p build-fuzz/crashes
fuzzed=()
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "Fuzzing $target for $seconds s"
    touch "build-fuzz/$target.started"
    ASAN_OPTIONS=$fuzzing_asan "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/$target.log" \
        || { report_failure "$target"; exit 1; }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
        "build-fuzz/$target.log" || true
    # A target that ran no input has fuzzed nothing, whatever its exit status.
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$target.log")
    if ! [ "${units:-0}" -gt 0 ] 2>/dev/null; then
        tail -n 30 "build-fuzz/$target.log"
        echo "$target ran no input" >&2
        exit 1
    fi
    fuzzed+=("$target")
done
echo "fuzz targets run: ${#fuzzed[@]} of ${#targets[@]} (${fuzzed[*]})"
[ ${#fuzzed[@]} -eq ${#targets[@]} ]
