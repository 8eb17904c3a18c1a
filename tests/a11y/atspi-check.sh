#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the window as a screen reader does, through AT-SPI: starts a display of its own (Xvfb), a session
# bus of its own (which starts the accessibility bus on demand) and then atspi_check.py against the program.
# Needs no desktop session; works as root. Usage: atspi-check.sh path/to/quorvel
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number Xvfb picks itself, told back through a pipe: no clash with other displays. -noreset:
# the bus launcher's short look at the display must not make the server start over under the program.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# A home of its own: no settings or PDFs of the user's, and no print service (the run saves a PDF). A file
# where the program's data folder would be: no run can be kept, which the status line must say too.
mkdir -p "$work/home/Documents" "$work/home/.local/share"
touch "$work/home/.local/share/Quorvel"
export DISPLAY=":$display" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_RUNTIME_DIR="$work/runtime" CUPS_SERVER=/nonexistent \
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# Debian's pyatspi is for the system's Python, whatever python3 comes first on the PATH.
dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$program"
