#!/usr/bin/env bash
# The whole-process figures of the performance budget, under a virtual display (Xvfb):
#   - start to first drawn frame, and peak memory: the game (--quit-after-first-frame) and the
#     bare SDL program bench/floor, alternating, RUNS times each; medians and game/floor ratios
#   - CPU of 10 s on a still main menu, against the floor redrawing its screen at 60 fps
#
#   bench/run-process-bench.sh [RUNS]      (default 9; BUILD_DIR=build-bench)
#
# Builds a Release tree in BUILD_DIR first. The game's remote configuration is pointed at a
# closed local port, so no figure waits on the network.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
build=${BUILD_DIR:-build-bench}
still_seconds=10

for tool in Xvfb /usr/bin/time sqlite3; do
    command -v "$tool" >/dev/null ||
        { echo "needs $tool (apt-get install xvfb time sqlite3)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target stillframe stillframe_floor >/dev/null
game="$build/app/stillframe"
floor="$build/bench/floor/stillframe_floor"

source bench/process/common.sh

start_display

write_offline_settings
game_args=(--data-dir "$work/data" --settings "$work/settings.json")

# One run: "first-frame-ms exit-ms kilobytes": from the moment it is started to its first frame
# on the screen (the line both programs print) and to its exit, and its peak resident memory.
measure() {
    local start end frame
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/rss" "$@" >"$work/out" 2>/dev/null
    end=$(date +%s%N)
    frame=$(awk '/^first frame drawn at/ { print $5 }' "$work/out")
    [[ -n "$frame" ]] || { echo "$* drew no frame" >&2; exit 1; }
    echo "$(((frame - start / 1000) / 1000)) $(((end - start) / 1000000)) $(tail -n1 "$work/rss")"
}

# A warm-up of each fills the caches and makes the store, so every counted run starts alike.
"$game" "${game_args[@]}" --quit-after-first-frame >/dev/null 2>&1
"$floor" >/dev/null 2>&1
# A returning player's store: consent given, so the menu shows no consent popup and the ads
# and their banner run, as they do in play.
sqlite3 "$work/data/prefs.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('Privacy', 1)"
: >"$work/game" && : >"$work/floor"
for _ in $(seq "$runs"); do
    measure "$game" "${game_args[@]}" --quit-after-first-frame >>"$work/game"
    measure "$floor" >>"$work/floor"
done

column() { cut -d' ' -f"$1" "$work/$2" | median; }
game_ms=$(column 1 game)
floor_ms=$(column 1 floor)
game_exit_ms=$(column 2 game)
floor_exit_ms=$(column 2 floor)
game_kb=$(column 3 game)
floor_kb=$(column 3 floor)

# Percent of one core over still_seconds, after `settle` seconds of start-up.
still_cpu() {
    local settle=$1
    shift
    awk -v c="$(cpu_seconds "$settle" "$still_seconds" "$@")" -v s="$still_seconds" \
        'BEGIN { printf "%.2f", 100 * c / s }'
}
game_cpu=$(still_cpu 3 "$game" "${game_args[@]}")
floor_cpu=$(still_cpu 1 "$floor" --loop $((still_seconds + 3)))

echo "runs: $runs each, alternating, under Xvfb"
printf "%-34s %10s %10s %8s %8s\n" "" "game" "floor" "ratio" "budget"
printf "%-34s %10s %10s %8s %8s\n" "start to first frame (ms, median)" "$game_ms" "$floor_ms" \
    "$(ratio "$game_ms" "$floor_ms")" "1.30"
printf "%-34s %10s %10s %8s %8s\n" "start to exit (ms, median)" "$game_exit_ms" \
    "$floor_exit_ms" "$(ratio "$game_exit_ms" "$floor_exit_ms")" ""
printf "%-34s %10s %10s %8s %8s\n" "peak memory (MB, median)" \
    "$(awk -v k="$game_kb" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(awk -v k="$floor_kb" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(ratio "$game_kb" "$floor_kb")" "1.50"
printf "%-34s %10s %10s %8s %8s\n" "CPU of ${still_seconds} s still (% of a core)" "$game_cpu" \
    "$floor_cpu" "" "1.00"
echo "(floor CPU: the same screen redrawn at 60 fps, as a loop that never sleeps on input would)"
# First frame, exit and peak memory on each renderer, and the close with sound open.
BUILD_DIR="$build" bench/process/renderers.sh "$runs"
# Ten, a thousand and ten thousand levels, from start to the level select, fresh and returning.
BUILD_DIR="$build" bench/process/levels.sh "$runs"

# CPU per animated frame (the solve, the win popup) on both renderers, against the floor.
BUILD_DIR="$build" bench/process/frames.sh "$(( (runs + 1) / 2 ))"
