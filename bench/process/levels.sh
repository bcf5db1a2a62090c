#!/usr/bin/env bash
# How the whole program grows with the content: the Release binary, headless, from its start to
# the level select open on 10, 1,000 and 10,000 generated levels (bench/GeneratedLevels), with
# a fresh store (an empty data folder: the first run writes every level's default rows) and a
# returning one (the next run on the same folder). RUNS of each, the sizes alternating;
# medians of the time from start to exit and of the peak resident memory, and each size's
# ratio to 1,000 levels.
#
#   bench/process/levels.sh [RUNS]      (default 5; BUILD_DIR=build-bench)
#
# Budget: 10,000 levels in at most 10x the time of 1,000; at most 8 KB a level. Headless runs
# draw nothing, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
build=${BUILD_DIR:-build-bench}
sizes=(10 1000 10000)

command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target stillframe stillframe_generate_levels >/dev/null
game="$build/app/stillframe"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sed 's#"remoteConfigUrl": *"[^"]*"#"remoteConfigUrl": "http://127.0.0.1:9/remote-config.json"#' \
    content/settings.json >"$work/settings.json"
# The main menu's first frame places the level databases; the level select builds its tiles
# in its first frame.
printf 'frames 1\nscreen 1\nframes 1\nquit\n' >"$work/open.txt"
printf 'frames 1\nscreen 1\nframes 1\ndump %s\nquit\n' "$work/dump.json" >"$work/check.txt"

args() {  # SIZE DATA-DIR SCRIPT
    echo --headless --content "$work/levels-$1" --settings "$work/settings.json" \
        --data-dir "$2" --script "$3"
}

for size in "${sizes[@]}"; do
    "$build/bench/stillframe_generate_levels" "$size" "$work/levels-$size"
    # Once untimed: the first level has its tile, and the caches are warm.
    "$game" $(args "$size" "$work/check-data" "$work/check.txt") >/dev/null 2>&1
    grep -q '"path": *"LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_"' "$work/dump.json" ||
        { echo "$size levels: no tile for the first level" >&2; exit 1; }
    rm -rf "$work/check-data" "$work/dump.json"
done

# One run: "milliseconds kilobytes", start to exit and peak resident memory.
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/rss" "$game" $(args "$@") >/dev/null 2>&1 ||
        { echo "$1 levels: the run failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(tail -n1 "$work/rss")"
}
for _ in $(seq "$runs"); do
    for size in "${sizes[@]}"; do
        rm -rf "$work/data-$size"
        measure "$size" "$work/data-$size" "$work/open.txt" >>"$work/fresh-$size"
        measure "$size" "$work/data-$size" "$work/open.txt" >>"$work/returning-$size"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$1" "$work/$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "runs: $runs each, sizes alternating, headless, start to the level select open"
printf "%-36s %10s %10s %8s %8s\n" "" "levels" "1,000" "ratio" "budget"
for store in fresh returning; do
    base_ms=$(column 1 "$store-1000")
    for size in "${sizes[@]}"; do
        ms=$(column 1 "$store-$size")
        budget=
        [[ "$size" -eq 10000 ]] && budget=10.00
        printf "%-36s %10s %10s %8s %8s\n" "$size levels, $store store (ms)" "$ms" "$base_ms" \
            "$(ratio "$ms" "$base_ms")" "$budget"
    done
    small_kb=$(column 2 "$store-10")
    for size in "${sizes[@]}"; do
        kb=$(column 2 "$store-$size")
        printf "%-36s %10s %10s %8s %8s\n" "$size levels, $store (MB peak)" \
            "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(awk -v k="$(column 2 "$store-1000")" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(ratio "$kb" "$(column 2 "$store-1000")")" ""
    done
    big_kb=$(column 2 "$store-10000")
    printf "%-36s %10s %10s %8s %8s\n" "KB a level, $store (10 to 10,000)" \
        "$(awk -v a="$big_kb" -v b="$small_kb" 'BEGIN { printf "%.2f", (a - b) / 9990 }')" "" "" \
        "8.00"
done
