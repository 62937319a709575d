#!/bin/sh
# 100 runs of "ecr-wizard import --backup B --state S --latency 5" killed with
# SIGKILL at random moments, then one run that ends: the folder then holds
# nothing but the input, S, B and S's lock file.
# Usage: scripts/killed-runs.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build}
runs=${2:-100}
host=$(realpath "$build/bin/ecr-wizard")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
export QT_QPA_PLATFORM=offscreen
"$host" export in.xch
run=0
while [ "$run" -lt "$runs" ]; do
    "$host" import in.xch --backup B --state S --latency 5 >/dev/null 2>&1 &
    sleep "$(awk -v seed="$$$run" 'BEGIN { srand(seed); printf "%.3f", rand() * 12 }')"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    run=$((run + 1))
done
"$host" import in.xch --backup B --state S --latency 5 >/dev/null
left=$(ls -A | grep -vxE 'in\.xch|S|B|S\.lock' || true)
if [ -n "$left" ]; then
    echo "left behind after $runs killed runs:" "$left"
    exit 1
fi
echo "$runs killed runs: nothing left behind"
