#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one CMake preset (default or asan), every target or only those named after it.
# Warnings are errors under CI.
#   scripts/build.sh [preset] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
extra=()
[ -n "${CI:-}" ] && extra+=(-DQUORVEL_WERROR=ON)
targets=()
[ $# -gt 0 ] && targets+=(--target "$@")
cmake --preset "$preset" -G Ninja "${extra[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
