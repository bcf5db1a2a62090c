#!/usr/bin/env bash
# The browser test (browser-test.js) on a web build's dist folder, by default build-web/dist.
# Exits 77, which CTest reports as skipped, while there is no web build to play.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=${1:-$root/build-web/dist}
if [[ ! -f $dist/game.wasm ]]; then
    echo "No web build in $dist (web/build.sh makes one); skipped"
    exit 77
fi
"$root/scripts/ensure-packages.sh" chromium
modules=$("$root/scripts/web-node-modules.sh")
NODE_PATH="$modules/node_modules" exec node "$here/browser-test.js" "$dist" "$root/content"
