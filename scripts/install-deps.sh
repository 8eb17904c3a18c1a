#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one list of system packages Quorvel needs to build, run and test. Installs only what is missing,
# so running it again is cheap.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic
  cups libcups2-dev printer-driver-cups-pdf
  xvfb xauth poppler-utils imagemagick qpdf
  at-spi2-core python3-pyatspi dbus-daemon
  dpkg-dev file desktop-file-utils appstream lintian man-db
  emscripten chromium webkit2gtk-driver firefox-esr
  # The site's PNG icons, made from the SVG when it is built (rsvg-convert).
  librsvg2-bin
  # The web edition's release archive, and its test through nginx over HTTPS. The test runs an nginx of
  # its own on 127.0.0.1; on a machine with systemd, Debian also starts its own nginx on port 80 at
  # install (`systemctl disable --now nginx` stops it for good).
  zip nginx openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The web edition's build and tests need node and npm; a node of another origin (20 or later, which the
# browser tests need) is kept as it is.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
