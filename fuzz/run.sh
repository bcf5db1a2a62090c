#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60), all at once, each from its seed corpus in
# fuzz/corpus/<target>; builds them first (fuzz/build.sh). Inputs found along the way stay in
# build-fuzz/corpus; a crash is saved as build-fuzz/crashes/<target>-crash-* and fails the run.
#
#   fuzz/run.sh 20        the test command's short run
#   fuzz/run.sh 3600      a long one
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(layout levels plain_levels remote_config script snapshot)

fuzz/build.sh >/dev/null
mkdir -p build-fuzz/crashes
pids=()
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    # The first folder takes new inputs; the seeds stay as committed.
    build-fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "build-fuzz/$target.log")
        echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no crash"
    else
        failed=1
        echo "fuzz $target: FAILED, see build-fuzz/$target.log" >&2
        grep -E "^==[0-9]+==ERROR|SUMMARY|Test unit written" "build-fuzz/$target.log" >&2 || true
    fi
done
exit "$failed"
