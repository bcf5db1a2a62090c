#!/usr/bin/env bash
# The browser version's figures: the sizes it ships (raw and gzipped, as a server would send
# them) and page load to first drawn frame in headless Chromium, median of RUNS fresh visits.
#
#   bench/run-web-bench.sh [RUNS]      (default 9; builds with web/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
web/build.sh >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
dist=build-web/dist
scripts/ensure-packages.sh chromium >&2
modules=$(scripts/web-node-modules.sh)

printf "%-12s %10s %10s\n" "shipped" "KB" "gzip KB"
total=0 total_gz=0
for file in index.html game.js game.wasm game.data; do
    bytes=$(stat -c %s "$dist/$file")
    gz=$(gzip -9 -c "$dist/$file" | wc -c)
    total=$((total + bytes)) total_gz=$((total_gz + gz))
    printf "%-12s %10d %10d\n" "$file" $((bytes / 1024)) $((gz / 1024))
done
printf "%-12s %10d %10d\n" "all" $((total / 1024)) $((total_gz / 1024))

frames=$(NODE_PATH="$modules/node_modules" node bench/web-bench.js "$dist" "$runs")
median=$(sort -n <<<"$frames" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "page load to first frame: median $median ms of $runs (each: $(tr '\n' ' ' <<<"$frames"))"

# The same build against bench/floor built for the browser, and the gzip, brotli and first-frame
# figures with their ratios.
bench/web/webslim.sh "$runs"
