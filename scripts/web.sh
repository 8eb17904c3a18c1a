#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition. Installs what is missing (Debian's emscripten, and the node packages of web/'s lock file),
# builds the core as WebAssembly (cmake --preset wasm) and the site into build/web/site/, then serves it on
# 127.0.0.1 and prints the address.
#
#   scripts/web.sh            build and serve (PORT=8080 by default; Ctrl-C stops)
#   scripts/web.sh build      build only
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  build|serve) ;;
  *) echo "usage: scripts/web.sh [build]" >&2; exit 2 ;;
esac

# Debian 12's emscripten finds its acorn only here.
export NODE_PATH=/usr/share/nodejs
scripts/install-deps.sh
if [ ! -d web/node_modules/@playwright/test ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  # The tests drive Debian's chromium; no browser is downloaded.
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

cmake --preset wasm >/dev/null
cmake --build --preset wasm
node web/build-site.cjs build/wasm/web build/web/site

if [ "$mode" = serve ]; then
  exec node web/serve.cjs build/web/site "${PORT:-8080}"
fi
