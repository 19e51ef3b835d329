#!/usr/bin/env bash
# Cross-builds the portable code and its tests for Windows with mingw-w64 (64-bit and 32-bit) and runs the
# 64-bit tests under Wine, in a Wine prefix of their own inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The sample database and its password file are the same on every system: the native tool makes them.
echo "== release: lumeno-signs for the sample database"
cmake --preset release >/dev/null
cmake --build --preset release --target lumeno-signs
native_signs_tool=$PWD/build/release/program/lumeno-signs

for preset in windows-x64 windows-x86; do
    echo "== ${preset}: build"
    cmake --preset "$preset" -DLUMENO_NATIVE_SIGNS_TOOL="$native_signs_tool" >/dev/null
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

# The same prefix and settings as the preset's emulator; one server for every case (each case is one Wine
# process).
source scripts/lib/wine-prefix.sh
use_wine_prefix "$PWD/build/windows-x64/wineprefix"
make_wine_prefix
start_wine_server

echo "== windows-x64: test under Wine"
ctest --preset windows-x64

# The zip is the program folder, with nothing else in it.
echo "== windows-x64: zip"
(cd build/windows-x64 && cpack -G ZIP >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-x64/CMakeCache.txt)
zip=build/windows-x64/lumeno-${version}-win64.zip
[[ -f $zip ]] || { echo "cpack made no $zip" >&2; exit 1; }
expected=(lumeno.exe lumeno-signs.exe fontinstaller.exe Database/Velmora.mdb lumeno.password)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
wanted=$(printf "lumeno-${version}-win64/%s\n" "${expected[@]}" | sort)
if [[ $listed != "$wanted" ]]; then
    echo "$zip holds:" >&2
    unzip -l "$zip" >&2
    echo "expected exactly:" >&2
    echo "$wanted" >&2
    exit 1
fi
unzip -l "$zip"
# Unpacked, the stripped tool opens the packed database with the packed password.
unzip -q "$zip" -d "$workdir/unpacked"
shown=$(wine "$workdir/unpacked/lumeno-${version}-win64/lumeno-signs.exe" show --date 2024-01-09)
if [[ $shown != *"coptic: 30 4 1740"* ]]; then
    echo "the unpacked lumeno-signs.exe showed: $shown" >&2
    exit 1
fi
