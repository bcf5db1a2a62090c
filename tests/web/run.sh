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
# Node's own Debian package brings npm; a machine whose node came from elsewhere has it already.
command -v npm >/dev/null || "$root/scripts/ensure-packages.sh" npm

# playwright-core lives outside the clone, installed once per lockfile. It drives the system
# Chromium and downloads no browser of its own.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/stillframe-web"
modules="$cache/node-$(sha256sum "$here/package-lock.json" | cut -c1-16)"
if [[ ! -d $modules/node_modules/playwright-core ]]; then
    rm -rf "$modules.partial"
    mkdir -p "$modules.partial"
    cp "$here/package.json" "$here/package-lock.json" "$modules.partial/"
    (cd "$modules.partial" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
    rm -rf "$modules"
    mv "$modules.partial" "$modules"
fi
NODE_PATH="$modules/node_modules" exec node "$here/browser-test.js" "$dist" "$root/content"
