#!/usr/bin/env bash
# CPU per animated frame in a real window, against the floor redrawing its screen at 60 fps, on
# both renderers (GL, and SDL's software renderer without GL), under a virtual display (Xvfb):
#   - the solve: the puzzle screen while the last title of the first level is spelled, a tile's
#     fade-out clip running all the time
#   - the win popup that the solve opens, through its round of fireworks
#   - after its last burst: frames drawn and CPU in a few seconds of a still popup (the loop
#     should sleep)
# Frames are drawn only where they change; last, the window's screens mid-solve and
# mid-fireworks are held against the same frames drawn whole (bench/frames/window_shots.py;
# SHOTS_DIR keeps them), where any stale pixel shows.
# The game's side is bench/frames/AnimatedFrames.cpp, which plays it with the window's own
# mouse events; game and floor alternate, RUNS times each; medians and game/floor ratios.
#
#   bench/process/frames.sh [RUNS]      (default 5; BUILD_DIR=build-bench)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
build=${BUILD_DIR:-build-bench}
floor_seconds=8
after_seconds=4

command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target stillframe_animated_frames stillframe_floor >/dev/null
frames="$build/bench/frames/stillframe_animated_frames"
floor="$build/bench/floor/stillframe_floor"

source bench/process/common.sh
start_display

# The floor's CPU per frame in ms: floor_seconds of its 60 fps loop, after a second of start-up.
floor_frame_ms() {
    awk -v c="$(cpu_seconds 1 "$floor_seconds" "$floor" --loop $((floor_seconds + 2)))" \
        -v s="$floor_seconds" 'BEGIN { printf "%.3f\n", 1000 * c / (s * 60) }'
}

# The value after `key` on the line of `part` in the game's output.
field() { awk -v p="$1" -v k="$2" '$1 == p { for (i = 2; i < NF; ++i) if ($i == k) print $(i + 1) }' "$3"; }

printf "%-44s %10s %10s %8s %8s\n" "" "game" "floor" "ratio" "budget"
for renderer in gl software; do
    if [[ $renderer == software ]]; then
        settings=(STILLFRAME_RENDERER=software SDL_RENDER_DRIVER=software
            SDL_FRAMEBUFFER_ACCELERATION=0)
    else
        settings=(STILLFRAME_RENDERER=gl SDL_RENDER_DRIVER=opengl)
    fi
    : >"$work/solve" && : >"$work/win" && : >"$work/after" && : >"$work/after-cpu" &&
        : >"$work/floor"
    for _ in $(seq "$runs"); do
        env "${settings[@]}" "$frames" --after "$after_seconds" >"$work/out" 2>"$work/err" ||
            { cat "$work/err" >&2; exit 1; }
        field solve ms-per-frame "$work/out" >>"$work/solve"
        field win-popup ms-per-frame "$work/out" >>"$work/win"
        field after-last-burst frames "$work/out" >>"$work/after"
        field after-last-burst cpu-ms "$work/out" >>"$work/after-cpu"
        drawn_by=$(awk '$1 == "renderer" { print $2 }' "$work/out")
        (export "${settings[@]}" && floor_frame_ms) >>"$work/floor"
    done
    floor_ms=$(median <"$work/floor")
    solve_ms=$(median <"$work/solve")
    win_ms=$(median <"$work/win")
    label="($renderer: SDL's $drawn_by)"
    printf "%-44s %10s %10s %8s %8s\n" "solve, CPU per frame (ms) $label" "$solve_ms" \
        "$floor_ms" "$(ratio "$solve_ms" "$floor_ms")" "2.00"
    printf "%-44s %10s %10s %8s %8s\n" "win popup, CPU per frame (ms) $label" "$win_ms" \
        "$floor_ms" "$(ratio "$win_ms" "$floor_ms")" "2.00"
    printf "%-44s %10s %10s %8s %8s\n" "after last burst, frames in ${after_seconds} s" \
        "$(median <"$work/after")" "" "" "still"
    printf "%-44s %10s %10s %8s %8s\n" "after last burst, CPU ms in ${after_seconds} s" \
        "$(median <"$work/after-cpu")" "" "" ""
done
echo "runs: $runs each, alternating, under Xvfb; floor: its screen redrawn at 60 fps"
shots=${SHOTS_DIR:-$work/shots}
echo "the window drawn in parts against whole redraws (screens in $shots):"
/usr/bin/python3 bench/frames/window_shots.py "$frames" "$shots"
