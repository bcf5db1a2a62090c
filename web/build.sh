#!/usr/bin/env bash
# Builds the game for the browser into build-web/dist/: index.html, game.js, game.wasm and
# game.data (content/ and the font, packed). The C libraries come from web/build-libs.sh,
# built once and kept outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(web/build-libs.sh)

# emcc needs Debian's node modules (acorn) at -O1 and above.
export NODE_PATH=/usr/share/nodejs
# pkg-config sees the prefix and nothing else, also when the build reruns CMake by itself:
# the machine's own SDL2 is not for the browser, and emscripten's sysroot holds stand-ins for
# its SDL2 port, which downloads.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

# CMake keeps what it found in the last prefix; libraries built anew start the build afresh.
if [[ $(cat build-web/libs-prefix 2>/dev/null) != "$prefix" ]]; then
    rm -rf build-web
    mkdir -p build-web
    echo "$prefix" >build-web/libs-prefix
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_WEB=ON \
    -DSTILLFRAME_TESTS=OFF -DSTILLFRAME_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "Web build in build-web/dist:"
ls -l build-web/dist
