# The Debian packages each command needs; sourced by play.sh and test.sh.
BUILD_PACKAGES=(g++ make cmake pkg-config libsqlite3-dev nlohmann-json3-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang-format
               sqlite3)
