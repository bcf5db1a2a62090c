#!/usr/bin/env bash
# The browser version's figures: the sizes it ships (raw and gzipped, as a server would send
# them), then bench/web/against-floor.sh: page load to first drawn frame in headless Chromium against
# bench/floor built for the browser, RUNS fresh visits each.
#
#   bench/run-web-bench.sh [RUNS]      (default 9; builds with web/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
web/build.sh >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
dist=build-web/dist

printf "%-12s %10s %10s\n" "shipped" "KB" "gzip KB"
total=0 total_gz=0
for file in index.html game.js game.wasm game.data; do
    bytes=$(stat -c %s "$dist/$file")
    gz=$(gzip -9 -c "$dist/$file" | wc -c)
    total=$((total + bytes)) total_gz=$((total_gz + gz))
    printf "%-12s %10d %10d\n" "$file" $((bytes / 1024)) $((gz / 1024))
done
printf "%-12s %10d %10d\n" "all" $((total / 1024)) $((total_gz / 1024))

# Page load to first frame, paired with bench/floor built for the browser, and the gzip, brotli
# and first-frame figures with their ratios.
bench/web/against-floor.sh "$runs"
