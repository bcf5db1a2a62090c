#!/usr/bin/env bash
# The lean web build against bench/floor built for the browser, in one run: game.wasm gzipped
# and brotli'd, everything a first visit fetches before the first frame (gzip, as a server
# would send it), and page load to the first frame on the screen in headless Chromium (and to
# when it was drawn, which is earlier: bench/web/first-frame.js), game and floor alternating
# for RUNS pairs (medians, and the median of each pair's ratio); then when each stage of the
# game's start was reached (medians, ms after the page opened), which tells where the time
# before the first frame goes, and of each stage the time V8 spent compiling the game's wasm as
# it was first called. The first frame is also compared with a floor that starts WebGL as lean
# as the game does.
#
#   bench/web/against-floor.sh [RUNS]      (default 9; builds with web/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-9}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
web/build.sh >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
prefix=$(web/build-libs.sh 2>/dev/null)
dist=build-web/dist
floor=build-web/floor
scripts/ensure-packages.sh chromium >&2
modules=$(scripts/web-node-modules.sh)

# The floor with the game's flags and libraries, and the game's font at the same path; and a
# second floor that also starts WebGL as the game does (web/WebTarget.cmake), the least a window
# program can do in a page once it knows that setting.
export NODE_PATH=/usr/share/nodejs
build_floor() {
    local folder=$1
    shift
    rm -rf "$folder"
    mkdir -p "$folder"
    em++ -Oz -flto -fwasm-exceptions bench/floor/Floor.cpp -o "$folder/floor.js" \
        -I"$prefix/include" -I"$prefix/include/SDL2" -L"$prefix/lib" -lSDL2_ttf -lfreetype -lSDL2 \
        -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 "$@" \
        --preload-file web/DejaVuSans-subset.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
        >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    cp bench/web/floor.html "$folder/index.html"
}
build_floor "$floor"
lean_floor=build-web/floor-lean-webgl
build_floor "$lean_floor" -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0

gz() { gzip -9 -c "$1" | wc -c; }
br() { node -e 'const z = require("zlib"); process.stdout.write(String(z.brotliCompressSync(
    require("fs").readFileSync(process.argv[1]), { params: {
    [z.constants.BROTLI_PARAM_QUALITY]: 11 } }).length))' "$1"; }
fetched() {
    local sum=0 file
    for file in "$@"; do sum=$((sum + $(gz "$file"))); done
    echo "$sum"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
kb() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1024 }'; }
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf "%-46s %10s %10s %7s\n" "web (KB, ms)" "game" "floor" "ratio"
row() { printf "%-46s %10s %10s %7s\n" "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
row "game.wasm gzip KB" "$(kb "$(gz $dist/game.wasm)")" "$(kb "$(gz $floor/floor.wasm)")"
row "game.wasm brotli KB" "$(kb "$(br $dist/game.wasm)")" "$(kb "$(br $floor/floor.wasm)")"
game_first=$(fetched $dist/index.html $dist/game.js $dist/game.wasm $dist/game.data)
floor_first=$(fetched $floor/index.html $floor/floor.js $floor/floor.wasm $floor/floor.data)
row "fetched before first frame gzip KB" "$(kb "$game_first")" "$(kb "$floor_first")"
later=$(find $dist/content -type f -print0 | xargs -0 cat | wc -c)
echo "pictures and sounds fetched after the first frame: $(kb "$later") KB in $(find $dist/content -type f | wc -l) files"

first_frame() { NODE_PATH="$modules/node_modules" node bench/web/first-frame.js "$1" 1; }
game_ms=() floor_ms=() lean_ms=() game_runs=() game_drawn=() floor_drawn=()
field() { node -e 'console.log(JSON.parse(process.argv[1])[process.argv[2]])' "$1" "$2"; }
for ((run = 0; run < runs; ++run)); do
    game_runs+=("$(first_frame "$dist")")
    game_ms+=("$(field "${game_runs[-1]}" first)")
    game_drawn+=("$(field "${game_runs[-1]}" drawn)")
    floor_run=$(first_frame "$floor")
    floor_ms+=("$(field "$floor_run" first)")
    floor_drawn+=("$(field "$floor_run" drawn)")
    lean_ms+=("$(field "$(first_frame "$lean_floor")" first)")
done
game_median=$(printf '%s\n' "${game_ms[@]}" | median)
row "first frame on the screen ms (median of $runs)" "$game_median" "$(printf '%s\n' "${floor_ms[@]}" | median)"
row "  drawn, not yet on the screen" "$(printf '%s\n' "${game_drawn[@]}" | median)" \
    "$(printf '%s\n' "${floor_drawn[@]}" | median)"
row "  against the floor with lean WebGL" "$game_median" "$(printf '%s\n' "${lean_ms[@]}" | median)"
# Each game run against the floor run beside it, so that the machine's drift over the runs
# falls out of the ratio.
paired() {
    local -n other=$1
    local run
    for ((run = 0; run < runs; ++run)); do ratio "${game_ms[run]}" "${other[run]}"; echo; done | median
}
echo "  median of the paired ratios: $(paired floor_ms) against the floor, $(paired lean_ms) against the lean one"
echo "  game: ${game_ms[*]}"
echo "  floor: ${floor_ms[*]}"
echo "  floor with lean WebGL: ${lean_ms[*]}"
echo "game's start, median ms after the page opened:"
printf '%s\n' "${game_runs[@]}" | node -e '
    const runs = require("fs").readFileSync(0, "utf8").trim().split("\n").map(JSON.parse);
    const median = (values) => {
        const sorted = values.slice().sort((a, b) => a - b), middle = sorted.length >> 1;
        return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    };
    const names = [...new Set(Object.keys(runs[0].stages).concat(["on the screen"]))];
    const at = names.map((name) => [name, median(runs.map((run) =>
        name in run.stages ? run.stages[name] : run.first))]).sort((a, b) => a[1] - b[1]);
    let before = 0;
    for (const [name, ms] of at) {
        console.log("  " + name.padEnd(16) + String(ms).padStart(6) + "  (+" + (ms - before) + ")");
        before = ms;
    }'
# Of each stage, how much the main thread spent compiling the game's wasm functions as they are
# first called (bench/web/start-trace.js): code the first frame runs costs its compile too.
echo "game's start in Chromium's trace (median of 3):"
NODE_PATH="$modules/node_modules" node bench/web/start-trace.js "$dist" 3 | sed 's/^/  /'
