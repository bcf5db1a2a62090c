#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang into build-fuzz, apart from the g++ tree.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=${FUZZ_CXX:-clang++-14}
command -v "$compiler" >/dev/null || { echo "needs $compiler (apt-get install clang)" >&2; exit 1; }
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_layout fuzz_levels fuzz_plain_levels fuzz_remote_config \
    fuzz_script fuzz_snapshot
