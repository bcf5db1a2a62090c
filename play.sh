#!/usr/bin/env bash
# Builds the game (Release) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF -DSTILLFRAME_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/app/stillframe "$@"
