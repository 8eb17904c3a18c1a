#!/usr/bin/env bash
# Configures and builds one CMake preset (default or asan). Warnings are errors under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
extra=()
[ -n "${CI:-}" ] && extra+=(-DQUORVEL_WERROR=ON)
cmake --preset "$preset" -G Ninja "${extra[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
