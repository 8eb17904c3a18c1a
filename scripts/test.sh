#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, starts the print service with its cups-pdf test queue, builds, and runs
# every test: first the normal build and the .deb made from it (installed on this machine and checked),
# then the address/undefined sanitizer build. In each build the tests that need no print service run with
# none reachable, then those labelled cups against the real one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/start-cups.sh

scripts/build.sh default
# Everything outside the cups label must pass on a machine with no print service at all.
CUPS_SERVER=/nonexistent ctest --preset default -LE cups
ctest --preset default -L cups
scripts/check-package.sh build/default

# The web edition: the core as WebAssembly against the native gentool and sheettool just built, then the
# site in Debian's chromium, then the same few checks in each engine of the schools' devices: chromium,
# Firefox ESR and WebKit (an iPad's), one after another.
scripts/web.sh build
QUORVEL_NATIVE=build/default node --test web/test/
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 QUORVEL_NATIVE=build/default npx playwright test)
QUORVEL_NATIVE=build/default node --test --test-concurrency=1 web/engines/
# The release archive as a school's server serves it: unpacked, through Debian's nginx with the shipped
# configuration, over HTTPS.
scripts/web.sh dist
version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
(cd web && deploy/with-nginx.sh "../build/web/quorvel-web-$version.tar.gz" \
  env PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npx playwright test -c deploy/playwright.config.cjs)

scripts/build.sh asan
CUPS_SERVER=/nonexistent ctest --preset asan -LE cups
ctest --preset asan -L cups
