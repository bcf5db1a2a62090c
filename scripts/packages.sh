# The Debian packages each command needs; sourced by play.sh and test.sh.
# lld lays out the start's functions first in the Release link (app/CMakeLists.txt).
BUILD_PACKAGES=(g++ make cmake pkg-config lld libsqlite3-dev nlohmann-json3-dev
                libcurl4-openssl-dev libsdl2-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang-format
               sqlite3 xvfb xauth xdotool clang libclang-rt-14-dev
               python3-pil python3-emoji fonts-noto-color-emoji)
# The web build (web/): emscripten, and what building the libraries from their Debian source
# packages takes (dpkg-dev unpacks them; gcc and tcl generate SQLite's amalgamation; patch mends
# SDL2, web/patches).
WEB_PACKAGES=(emscripten make cmake pkg-config gcc tcl dpkg-dev xz-utils patch nlohmann-json3-dev
              fonts-dejavu-core python3)
# The browser test (tests/web/): npm installs playwright-core, which drives this Chromium.
WEB_TEST_PACKAGES=("${WEB_PACKAGES[@]}" chromium)
