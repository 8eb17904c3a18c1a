#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts cupsd if it is not running and makes a cups-pdf queue named PDF the default printer.
# The PDFs land in ~/PDF of the user who printed (/root/PDF for root). Idempotent.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  "${sudo_cmd[@]}" sh -c 'cupsd -f >/dev/null 2>&1 &'
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; exit 1; }

if ! lpstat -p PDF >/dev/null 2>&1; then
  "${sudo_cmd[@]}" lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
"${sudo_cmd[@]}" cupsenable PDF >/dev/null 2>&1 || true
"${sudo_cmd[@]}" cupsaccept PDF >/dev/null 2>&1 || true
"${sudo_cmd[@]}" lpadmin -d PDF
