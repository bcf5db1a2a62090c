#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, checks the
# formatting, builds the browser version and runs the whole test suite (the browser test
# plays the web build in headless Chromium), then each fuzz target for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSTILLFRAME_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

echo "Checking the formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

# The web libraries are built once and kept outside the clone, so this is quick after the
# first time.
web/build.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
fuzz/run.sh 20
