#!/usr/bin/env bash
# Makes the .deb from a build, installs it on this machine and checks it the way a teacher's computer meets
# it: quorvel on the PATH answers without a display, the menu entry starts it, the icon and metadata it
# names are there and pass their validators, and the packages holding what Qt loads at run time are
# dependencies. Usage: scripts/check-package.sh [builddir]   (default build/default, already configured)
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

# cpack packs whatever is built, so bring the program up to date first.
cmake --build "$build" --target quorvel -j "$(nproc)"
rm -f "$build"/package/quorvel_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
debs=("$build"/package/quorvel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one quorvel .deb in $build/package" >&2; exit 1; }
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb -f "$deb" Version)

# --reinstall, or apt keeps an installed build of the same version.
log="$build/package/install.log"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --reinstall --no-install-recommends "$deb" \
  >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
echo "installed $deb"

# As started from a terminal with no display at all.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

check "quorvel on the PATH is /usr/bin/quorvel" test "$(command -v quorvel)" = /usr/bin/quorvel
check "quorvel --version says Quorvel $version" eval 'out=$(headless quorvel --version) && [ "$out" = "Quorvel $version" ]'
check "quorvel --help exits 0 with a usage" eval 'out=$(headless quorvel --help) && [ -n "$out" ]'
check "an unknown option exits 2" eval 'headless quorvel --no-such-option 2>/dev/null; test $? -eq 2'
# Still running after five seconds: it found its X platform plugin and did not fail at start. Then stopped.
check "quorvel starts its window on a virtual X display" \
  eval 'xvfb-run -a timeout 5 quorvel >/dev/null 2>&1; test $? -eq 124'

mapfile -t desktops < <(dpkg -L quorvel | grep '^/usr/share/applications/.*\.desktop$')
mapfile -t metainfos < <(dpkg -L quorvel | grep '^/usr/share/metainfo/.*\.xml$')
check "one desktop entry and one metainfo file installed" test ${#desktops[@]} -eq 1 -a ${#metainfos[@]} -eq 1
desktop=${desktops[0]:-/nonexistent.desktop}
metainfo=${metainfos[0]:-/nonexistent.xml}

read -r exec_program _ < <(sed -n 's/^Exec=//p' "$desktop" 2>/dev/null | head -n 1; echo)
icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null | head -n 1)
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo" 2>/dev/null)
check "the menu entry's Exec program ($exec_program) is quorvel's, on the PATH" \
  eval '[ -n "$exec_program" ] && dpkg -S "$(command -v "$exec_program")" 2>/dev/null | grep -q "^quorvel:"'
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
    eval '[ -n "$owner" ] && [[ ", $depends," == *", $owner"[\ ,]* ]]'
done
