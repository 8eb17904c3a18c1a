#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition. Installs what is missing (Debian's emscripten, and the node packages of web/'s lock file),
# builds the core as WebAssembly (cmake --preset wasm) and the site into build/web/site/, then serves it on
# 127.0.0.1 and prints the address.
#
#   scripts/web.sh            build and serve (PORT=8080 by default; Ctrl-C stops)
#   scripts/web.sh build      build only
#   scripts/web.sh dist       build, then the release archive for a school's server:
#                             build/web/quorvel-web-VERSION.tar.gz and .zip (VERSION from CMakeLists.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  build|serve|dist) ;;
  *) echo "usage: scripts/web.sh [build|dist]" >&2; exit 2 ;;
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

if [ "$mode" = dist ]; then
  version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  name="quorvel-web-$version"
  stage=build/web/dist
  rm -rf "$stage" "build/web/$name.tar.gz" "build/web/$name.zip"
  mkdir -p "$stage/$name/licences"
  cp -a build/web/site "$stage/$name/site"
  cp web/deploy/nginx.conf LICENSE "$stage/$name/"
  cp build/web/site/fflate.LICENSE.txt "$stage/$name/licences/fflate.txt"
  # Debian's record of the emscripten runtime, libc++ and musl that the compiler builds into the core.
  cp /usr/share/doc/emscripten/copyright "$stage/$name/licences/emscripten.txt"
  site_version=$(sed -n "s/^const VERSION = '\(.*\)';$/\1/p" build/web/site/sw.js)
  { sed "s/quorvel-web-VERSION/$name/g" web/deploy/README.txt
    printf '\nQuorvel %s, site version %s.\n' "$version" "$site_version"
  } > "$stage/$name/README.txt"
  # Readable by the server's workers whatever the umask; the files keep their build times, which the
  # server's ETags are made of.
  find "$stage/$name" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -czf "build/web/$name.tar.gz" "$name"
  (cd "$stage" && zip -qr "../$name.zip" "$name")
  echo "archive: build/web/$name.tar.gz build/web/$name.zip"
fi

if [ "$mode" = serve ]; then
  exec node web/serve.cjs build/web/site "${PORT:-8080}"
fi
