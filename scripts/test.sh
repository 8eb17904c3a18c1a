#!/usr/bin/env bash
# Installs what is missing, starts the print service with its cups-pdf test queue, builds, and runs
# every test: first the normal build and the .deb made from it (installed on this machine and checked),
# then the address/undefined sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/start-cups.sh

scripts/build.sh default
ctest --preset default
scripts/check-package.sh build/default

scripts/build.sh asan
ctest --preset asan
