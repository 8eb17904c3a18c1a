#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb from a build, installs it on this machine and checks it the way a teacher's computer meets
# it: quorvel on the PATH answers without a display, the menu entry starts it, the icon and metadata it
# names are there and pass their validators, the packages holding what Qt loads at run time are
# dependencies, `man quorvel` shows its manual page, and lintian finds no error and no warning.
# Usage: scripts/check-package.sh [builddir]   (default build/default, already configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

checks=0
failures=()
finish() {
  local rc=$?
  if [ "$rc" -eq 0 ] && [ ${#failures[@]} -eq 0 ]; then
    echo "check-package: PASSED (${deb:-?})"
  elif [ ${#failures[@]} -eq 0 ]; then
    echo "check-package: FAILED (stopped with exit code $rc before the checks ran to the end)" >&2
  else
    echo "check-package: FAILED (${#failures[@]} of $checks checks failed; see the FAIL lines above)" >&2
    rc=1
  fi
  exit "$rc"
}
trap finish EXIT

# Runs one check; a failure is recorded and the remaining checks still run.
check() {
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAIL: $what" >&2
    failures+=("$what")
  fi
}

# As started from a terminal with no display at all.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
# Succeeds when the command exits 0 and prints exactly $1 (or anything, for an empty $1).
prints() {
  local want=$1 out
  shift
  out=$("$@") && [ -n "$out" ] && { [ -z "$want" ] || [ "$out" = "$want" ]; }
}
exits_with() {
  local want=$1 rc=0
  shift
  "$@" >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq "$want" ]
}

owned_by_quorvel() {
  local path
  path=$(command -v "$1") && dpkg -S "$path" 2>/dev/null | grep -q '^quorvel:'
}
# Depends reads "a, b (>= 1), c".
is_dependency() { [ -n "$1" ] && [[ ", $depends," == *", $1"[\ ,]* ]]; }

# cpack packs whatever is built, so bring the program up to date first.
cmake --build "$build" --target quorvel -j "$(nproc)"
rm -f "$build"/package/quorvel_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
debs=("$build"/package/quorvel_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one quorvel .deb in $build/package" >&2
  exit 1
fi
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb -f "$deb" Version)

# --reinstall, or apt keeps an installed build of the same version.
log="$build/package/install.log"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --reinstall --no-install-recommends "$deb" \
  >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
echo "installed $deb"

check "quorvel on the PATH is /usr/bin/quorvel" test "$(command -v quorvel)" = /usr/bin/quorvel
check "quorvel --version says Quorvel $version" prints "Quorvel $version" headless quorvel --version
check "quorvel --help exits 0 with a usage" prints "" headless quorvel --help
check "an unknown option exits 2" exits_with 2 headless quorvel --no-such-option
# Still running after five seconds: it found its X platform plugin and did not fail at start. Then stopped.
check "quorvel starts its window on a virtual X display" exits_with 124 xvfb-run -a timeout 5 quorvel

mapfile -t desktops < <(dpkg -L quorvel | grep '^/usr/share/applications/.*\.desktop$')
mapfile -t metainfos < <(dpkg -L quorvel | grep '^/usr/share/metainfo/.*\.xml$')
check "one desktop entry and one metainfo file installed" test ${#desktops[@]} -eq 1 -a ${#metainfos[@]} -eq 1
desktop=${desktops[0]:-/nonexistent.desktop}
metainfo=${metainfos[0]:-/nonexistent.xml}

read -r exec_program _ < <(sed -n 's/^Exec=//p' "$desktop" 2>/dev/null | head -n 1; echo)
icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null | head -n 1)
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo" 2>/dev/null)
check "the menu entry's Exec program ($exec_program) is quorvel's, on the PATH" owned_by_quorvel "$exec_program"
check "the menu entry's icon ($icon) is installed" test -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg"
check "the metainfo launches the installed desktop entry" test "/usr/share/applications/$launchable" = "$desktop"
check "the metainfo has a release entry for $version" grep -q "<release version=\"$version\"" "$metainfo"
check "desktop-file-validate $desktop" desktop-file-validate "$desktop"
check "appstreamcli validate --no-net $metainfo" appstreamcli validate --no-net "$metainfo"

# Qt loads these at run time; the packages that hold them on this system must be dependencies.
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
depends=$(dpkg-deb -f "$deb" Depends)
for file in "$plugins/platforms/libqxcb.so" "$plugins/printsupport/libcupsprintersupport.so" \
  "$plugins/imageformats/libqsvg.so" "$plugins/iconengines/libqsvgicon.so" \
  "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_ja.qm" \
  "$(fc-list ':family=IPAPGothic' file | sed 's/: *$//' | head -n 1)"; do
  owner=$(dpkg -S "$file" 2>/dev/null | cut -d: -f1)
  check "the package holding ${file:-the IPAPGothic font} (${owner:-none}) is a dependency" \
    is_dependency "$owner"
done

# `man quorvel` as a user types it. Minimal images tell dpkg not to unpack manual pages (path-exclude in
# /etc/dpkg/dpkg.cfg.d/); there no manual page can show, so the page is read from the package instead and
# the skip is said out loud.
man_excluded() { grep -hs '^path-exclude' /etc/dpkg/dpkg.cfg.d/* | grep -q '/usr/share/man'; }
shows_manual() {
  local want=$1 out
  shift
  out=$(MANWIDTH=80 "$@" 2>&1) && grep -q -- "$want" <<<"$out"
}
man_page=/usr/share/man/man1/quorvel.1.gz
if [ ! -e "$man_page" ] && man_excluded; then
  echo "note: dpkg here excludes /usr/share/man, so \`man quorvel\` cannot work on this machine;" \
    "checking the page inside the package instead"
  unpacked=$(mktemp -d)
  dpkg-deb -x "$deb" "$unpacked"
  check "the package's manual page reads (man -l)" \
    shows_manual "quorvel - print worksheets" man -P cat -l "$unpacked$man_page"
  check "the package's Japanese manual page reads (man -l)" \
    shows_manual "quorvel - 分数" man -P cat -l "$unpacked/usr/share/man/ja/man1/quorvel.1.gz"
  rm -rf "$unpacked"
else
  check "man quorvel shows $man_page" test "$(man -w quorvel 2>/dev/null)" = "$man_page"
  check "man quorvel reads" shows_manual "quorvel - print worksheets" man -P cat quorvel
  check "man -L ja quorvel reads the Japanese page" shows_manual "quorvel - 分数" man -P cat -L ja quorvel
fi

# What Debian holds every package to. Info tags are shown; errors and warnings fail.
lintian_clean() {
  local out rc=0
  out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || rc=$?
  grep -v '^running with root privileges' <<<"$out" || true
  [ "$rc" -eq 0 ]
}
check "lintian finds no error and no warning in $(basename "$deb")" lintian_clean
