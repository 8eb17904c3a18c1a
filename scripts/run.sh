#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Quorvel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/start-cups.sh || echo "No print service started; Quorvel will save sheets as PDF instead." >&2
scripts/build.sh default quorvel
exec build/default/app/quorvel "$@"
