#!/usr/bin/env bash
# Start to first frame, start to exit and peak memory on each renderer, against bench/floor on
# the same one, under a virtual display (Xvfb):
#   - default: the game's own choice (on a machine without a GPU, SDL's software renderer
#     without GL), the floor on the renderer the game chose
#   - gl: STILLFRAME_RENDERER=gl, the floor on SDL's default (accelerated) renderer
#   - software: both told by SDL's own variables to draw without GL
# Runs alternate game and floor, RUNS times each; medians and game/floor ratios. Then the time
# from the window's close to the process's end, once the game has sat a second on its menu with
# its sound device open, against the floor's close on the same renderer; last, where each one's
# memory is at its first frame.
#
#   bench/process/renderers.sh [RUNS]    (default 9; BUILD_DIR=build-bench; GAME=another binary)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-9}
build=${BUILD_DIR:-build-bench}

for tool in Xvfb /usr/bin/time sqlite3; do
    command -v "$tool" >/dev/null ||
        { echo "needs $tool (apt-get install xvfb time sqlite3)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target stillframe stillframe_floor >/dev/null
game=${GAME:-$build/app/stillframe}
floor="$build/bench/floor/stillframe_floor"

source bench/process/common.sh

start_display
unset STILLFRAME_RENDERER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

write_offline_settings
game_args=(--data-dir "$work/data" --settings "$work/settings.json" --quit-after-first-frame)
sdl_software=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)

# One run: "first-frame-ms exit-ms kilobytes", as bench/run-process-bench.sh measures them.
measure() {
    local start end frame
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/rss" env "$@" >"$work/out" 2>/dev/null
    end=$(date +%s%N)
    frame=$(awk '/^first frame drawn at/ { print $5 }' "$work/out")
    [[ -n "$frame" ]] || { echo "$* drew no frame" >&2; exit 1; }
    echo "$(((frame - start / 1000) / 1000)) $(((end - start) / 1000000)) $(tail -n1 "$work/rss")"
}

column() { cut -d' ' -f"$1" "$2" | median; }
megabytes() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# Warm-ups fill the caches and make the store; then a returning player's consent, as in play.
env "$game" "${game_args[@]}" >/dev/null 2>&1
"$floor" >/dev/null 2>&1
sqlite3 "$work/data/prefs.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('Privacy', 1)"

# The renderer the game names in its log with these variables.
chosen() {
    env "$@" "$game" "${game_args[@]}" 2>/dev/null |
        sed -n -E 's/.*First frame drawn .*\((.*) renderer\)$/\1/p' | head -n1
}

echo "runs: $runs each, alternating, under Xvfb; game: $game"
echo "libraries loaded at start (ldd): $(ldd "$game" | wc -l) game, $(ldd "$floor" | wc -l) floor"
printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "path" "renderer" "" "game" "floor" "ratio" \
    "budget"
for path in default gl software; do
    game_env=() floor_env=()
    case $path in
        gl) game_env=(STILLFRAME_RENDERER=gl) ;;
        software) game_env=("${sdl_software[@]}") floor_env=("${sdl_software[@]}") ;;
    esac
    renderer=$(chosen "${game_env[@]}")
    [[ $path == default && $renderer == software ]] && floor_env=("${sdl_software[@]}")
    : >"$work/game" && : >"$work/floor"
    for _ in $(seq "$runs"); do
        measure "${game_env[@]}" "$game" "${game_args[@]}" >>"$work/game"
        measure "${floor_env[@]}" "$floor" >>"$work/floor"
    done
    frame_budget="" memory_budget=""
    [[ $renderer == software ]] && frame_budget=1.20 memory_budget=1.30
    game_ms=$(column 1 "$work/game") floor_ms=$(column 1 "$work/floor")
    printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "$path" "$renderer" \
        "start to first frame (ms, median)" "$game_ms" "$floor_ms" \
        "$(ratio "$game_ms" "$floor_ms")" "$frame_budget"
    game_ms=$(column 2 "$work/game") floor_ms=$(column 2 "$work/floor")
    printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "$path" "$renderer" \
        "start to exit (ms, median)" "$game_ms" "$floor_ms" "$(ratio "$game_ms" "$floor_ms")" ""
    game_kb=$(column 3 "$work/game") floor_kb=$(column 3 "$work/floor")
    printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "$path" "$renderer" \
        "peak memory (MB, median)" "$(megabytes "$game_kb")" "$(megabytes "$floor_kb")" \
        "$(ratio "$game_kb" "$floor_kb")" "$memory_budget"
done

# Milliseconds from SIGTERM (SDL's close of the window) to the end of a program that has drawn
# its first frame and then run for a second.
quit_ms() {
    env "$@" >"$work/out" 2>/dev/null &
    local pid=$!
    for _ in $(seq 100); do grep -qi "first frame drawn" "$work/out" && break; sleep 0.05; done
    sleep 1
    local start
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || true
    echo $((($(date +%s%N) - start) / 1000000))
}
floor_env=()
[[ $(chosen) == software ]] && floor_env=("${sdl_software[@]}")
: >"$work/game" && : >"$work/floor"
for _ in $(seq "$(((runs + 1) / 2))"); do
    quit_ms "$game" "${game_args[@]:0:4}" >>"$work/game"
    quit_ms "${floor_env[@]}" "$floor" --loop 30 >>"$work/floor"
done
game_ms=$(median <"$work/game") floor_ms=$(median <"$work/floor")
printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "default" "$(chosen)" \
    "close to exit, sound open (ms)" "$game_ms" "$floor_ms" "$(ratio "$game_ms" "$floor_ms")" ""

# Where each program's memory is at its first frame, on the default renderer: mapped from files
# (the program's code and its libraries'), private (the heap, stacks, relocated data) and shared
# with the X server (the window's picture). bench/process/FirstFrameMemory.cpp, preloaded into
# both, notes them when the program prints its first-frame line.
c++ -O2 -shared -fPIC -Wl,--as-needed -o "$work/first-frame-memory.so" \
    bench/process/FirstFrameMemory.cpp
memory_at_first_frame() {
    rm -f "$work/split"
    env FIRST_FRAME_MEMORY="$work/split" LD_PRELOAD="$work/first-frame-memory.so" "$@" \
        >/dev/null 2>&1
    [[ -s "$work/split" ]] || { echo "$* noted no memory at its first frame" >&2; exit 1; }
    cat "$work/split"
}
: >"$work/game" && : >"$work/floor"
for _ in $(seq "$runs"); do
    memory_at_first_frame "$game" "${game_args[@]}" >>"$work/game"
    memory_at_first_frame "${floor_env[@]}" "$floor" >>"$work/floor"
done
for part in "1 mapped from files" "2 private" "3 shared with X"; do
    game_kb=$(column "${part%% *}" "$work/game") floor_kb=$(column "${part%% *}" "$work/floor")
    printf "%-10s %-9s %-34s %10s %10s %8s %8s\n" "default" "$(chosen)" \
        "first frame: ${part#* } (MB)" "$(megabytes "$game_kb")" "$(megabytes "$floor_kb")" \
        "$(ratio "$game_kb" "$floor_kb")" ""
done
