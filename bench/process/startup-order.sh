#!/usr/bin/env bash
# Writes app/startup-order.txt: the game's own functions that run from its start to its first
# frame, which the native Release link lays out first (app/CMakeLists.txt). The kernel maps a
# program's code in blocks of many pages around each one it runs, so start-up code spread over
# the whole binary brings all of it into memory; gathered, the rest stays out
# (bench/process/renderers.sh measures it). Run it again when the start changes much: a function
# missing from the list still works, it only costs a block of its own.
#
# The functions come from valgrind's callgrind, on a virtual display (Xvfb): a first start with
# a fresh store and a returning player's start, each to the first frame on the software renderer
# (the default without a GPU), and a returning player's on GL.
#
#   bench/process/startup-order.sh    (BUILD_DIR=build-bench)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build-bench}

for tool in Xvfb valgrind sqlite3; do
    command -v "$tool" >/dev/null ||
        { echo "needs $tool (apt-get install xvfb valgrind sqlite3)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target stillframe >/dev/null
game=$(realpath "$build/app/stillframe")

source bench/process/common.sh

start_display
unset STILLFRAME_RENDERER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

write_offline_settings
game_args=(--data-dir "$work/data" --settings "$work/settings.json" --quit-after-first-frame)

# One start under callgrind, its profile in $work/profile.N; names as the linker sees them.
runs=0
profile() {
    runs=$((runs + 1))
    env "$@" valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile.$runs" \
        "$game" "${game_args[@]}" >/dev/null 2>&1 ||
        { echo "the game did not start under valgrind ($*)" >&2; exit 1; }
}
profile SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
sqlite3 "$work/data/prefs.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('Privacy', 1)"
profile SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
profile STILLFRAME_RENDERER=gl

# Callgrind writes each name once, as "fn=(id) name" or "cfn=(id) name", and "(id)" after;
# "fn=" lines are the functions that ran, under the last "ob=" (the binary they are in).
order=app/startup-order.txt
{
    echo "# The game's functions that run before its first frame, laid out first by the native"
    echo "# Release link; written by bench/process/startup-order.sh."
    for file in "$work"/profile.*; do
        awk -v game="$game" '
            match($0, /^(c?ob)=\([0-9]+\)/) {
                id = substr($0, 1, RLENGTH); sub(/^c?ob=/, "", id)
                name = substr($0, RLENGTH + 2)
                if (name != "") object[id] = name
                if ($0 ~ /^ob=/) current = object[id]
                next
            }
            match($0, /^c?fn=\([0-9]+\)/) {
                id = substr($0, 1, RLENGTH); sub(/^c?fn=/, "", id)
                name = substr($0, RLENGTH + 2)
                if (name != "") function_name[id] = name
                if ($0 ~ /^fn=/ && current == game) ran[id] = 1
            }
            # Code without a symbol (valgrind names it by address) cannot be placed.
            END { for (id in ran) if (function_name[id] !~ /^(0x|\()/) print function_name[id] }' "$file"
    done | LC_ALL=C sort -u
} >"$order"
echo "$(grep -vc '^#' "$order") functions in $order"
