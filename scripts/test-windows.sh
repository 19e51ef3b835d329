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

# The same prefix and settings as the preset's emulator: no Mono or Gecko (no prompts), and no menu
# entries or file associations; the menu folders each Wine start makes go into the prefix, not the home.
export WINEPREFIX=$PWD/build/windows-x64/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export XDG_DATA_HOME=$WINEPREFIX/xdg/data XDG_CONFIG_HOME=$WINEPREFIX/xdg/config
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "== windows-x64: Wine prefix"
    rm -rf "$WINEPREFIX"
    # Without a display wineboot reports that it could not start the desktop, yet makes the prefix.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    [[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot made no Wine prefix" >&2; exit 1; }
fi
# One server for every case (each case is one Wine process), and a first start before the clock runs.
wineserver --persistent
trap 'wineserver --kill || true' EXIT
wine cmd /c exit

echo "== windows-x64: test under Wine"
ctest --preset windows-x64
