#!/usr/bin/env bash
# Builds the web version and serves it to this machine only (PORT, default 8080). A phone on
# the same network needs a server of its own; this one listens on loopback alone.
set -euo pipefail
cd "$(dirname "$0")/.."
web/build.sh
port=${PORT:-8080}
echo "Stillframe: open http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/dist "$port"
