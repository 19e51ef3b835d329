#!/usr/bin/env bash
# Cross-builds the portable code and its tests for Windows with mingw-w64 (64-bit and 32-bit) and runs the
# 64-bit tests under Wine, in a Wine prefix of their own inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

for preset in windows-x64 windows-x86; do
    echo "== ${preset}: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

# Windows and message boxes need an X display: the caller's private one, or one of our own.
source scripts/lib/private-desktop.sh
workdir=$(mktemp -d)
cleanup() {
    wineserver --kill 2>/dev/null || true
    stop_private_desktop
    rm -rf "$workdir"
}
trap cleanup EXIT
if [[ -z "${LUMENO_E2E_DISPLAY:-}" ]]; then
    start_private_desktop "$workdir"
fi
export DISPLAY=$LUMENO_E2E_DISPLAY

# The same prefix and settings as the preset's emulator: no Mono or Gecko (no prompts), and no menu
# entries or file associations; the menu folders each Wine start makes go into the prefix, not the home.
export WINEPREFIX=$PWD/build/windows-x64/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export XDG_DATA_HOME=$WINEPREFIX/xdg/data XDG_CONFIG_HOME=$WINEPREFIX/xdg/config
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "== windows-x64: Wine prefix"
    rm -rf "$WINEPREFIX"
    # wineboot may report that it could not start the desktop, yet make the prefix.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    [[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot made no Wine prefix" >&2; exit 1; }
fi
# One server for every case (each case is one Wine process), and a first start before the clock runs.
wineserver --persistent
wine cmd /c exit

echo "== windows-x64: test under Wine"
ctest --preset windows-x64
