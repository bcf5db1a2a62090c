#!/usr/bin/env bash
# Prints the folder whose node_modules holds playwright-core, installing it first when needed:
# outside the clone, once per lockfile of tests/web. It drives the system Chromium and
# downloads no browser of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lock="$root/tests/web/package-lock.json"
# Node's own Debian package brings npm; a machine whose node came from elsewhere has it already.
command -v npm >/dev/null || "$root/scripts/ensure-packages.sh" npm >&2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/stillframe-web"
modules="$cache/node-$(sha256sum "$lock" | cut -c1-16)"
if [[ ! -d $modules/node_modules/playwright-core ]]; then
    rm -rf "$modules.partial"
    mkdir -p "$modules.partial"
    cp "$root/tests/web/package.json" "$lock" "$modules.partial/"
    (cd "$modules.partial" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund) >&2
    rm -rf "$modules"
    mv "$modules.partial" "$modules"
fi
echo "$modules"
