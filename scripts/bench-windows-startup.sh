#!/usr/bin/env bash
# Times lumeno.exe under Wine from process start to its sign window being mapped, beside a minimal Win32
# program that shows one translucent label: the same Wine, the same run, taking turns, both stripped. Runs
# on a private X server without a window manager, in a Wine prefix of its own; prints both, the ratio and
# the sizes of the Windows executables.
# Usage: scripts/bench-windows-startup.sh [RUNS]   (default 41)
# LUMENO_WINDOWS_BUILD names a configured Windows build folder to use instead of the windows-x64 preset's.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-41}

bash scripts/install-deps.sh
# The timer is a Linux program; the native lumeno-signs makes the sample database.
cmake --preset release >/dev/null
cmake --build --preset release --target map_timer lumeno-signs >/dev/null
build=${LUMENO_WINDOWS_BUILD:-build/windows-x64}
if [[ -z "${LUMENO_WINDOWS_BUILD:-}" ]]; then
    cmake --preset windows-x64 -DLUMENO_NATIVE_SIGNS_TOOL="$PWD/build/release/program/lumeno-signs" >/dev/null
fi
cmake --build "$build" -j2 --target lumeno lumeno-signs fontinstaller MinimalLayeredLabel sample-database >/dev/null

source scripts/lib/private-desktop.sh
source scripts/lib/wine-prefix.sh
# A prefix of its own: a Wine prefix's processes all follow the display its first process had.
use_wine_prefix "$PWD/build/bench-windows-startup/wineprefix"
workdir=$(mktemp -d)
cleanup() {
    wineserver --kill 2>/dev/null || true
    stop_private_desktop
    rm -rf "$workdir"
}
trap cleanup EXIT
start_private_desktop "$workdir" bare
export DISPLAY=$LUMENO_E2E_DISPLAY

make_wine_prefix
start_wine_server

# A program folder of its own, without lumeno.ini: lumeno.exe starts from the defaults and writes nothing.
cp -r "$build/program" "$workdir/program"
rm -f "$workdir/program/lumeno.ini"
cp "$build/lumeno/e2e/wine/MinimalLayeredLabel.exe" "$workdir/program/"
# Both as the zip ships them: Wine reads a PE file's debugging sections in at every start, Linux does not.
x86_64-w64-mingw32-strip "$workdir/program/lumeno.exe" "$workdir/program/MinimalLayeredLabel.exe"
# The timer takes programs without arguments: one small script each, which Wine replaces.
for program in lumeno MinimalLayeredLabel; do
    printf '#!/bin/sh\nexec wine "%s"\n' "$workdir/program/$program.exe" >"$workdir/$program"
    chmod +x "$workdir/$program"
done

{
    read -r lumeno_ms lumeno_min lumeno_max lumeno_mib
    read -r minimal_ms minimal_min minimal_max minimal_mib
} < <(build/release/bench/startup/map_timer "$runs" "$workdir/lumeno" "$workdir/MinimalLayeredLabel")

printf '%-22s %10s %8s %8s %14s\n' program "median ms" "min ms" "max ms" "peak RSS MiB"
printf '%-22s %10s %8s %8s %14s\n' lumeno.exe "$lumeno_ms" "$lumeno_min" "$lumeno_max" "$lumeno_mib"
printf '%-22s %10s %8s %8s %14s\n' MinimalLayeredLabel.exe "$minimal_ms" "$minimal_min" "$minimal_max" \
    "$minimal_mib"
awk -v a="$lumeno_ms" -v b="$minimal_ms" \
    'BEGIN { printf "ratio                  time %.2f   (%d runs each, target 1.3)\n", a / b, '"$runs"' }'

# As built (with debugging information) and stripped, as the zip ships them.
printf '%-44s %12s %12s\n' "executable" "bytes" "stripped"
for windows_build in "$build" build/windows-x86; do
    strip_tool=x86_64-w64-mingw32-strip
    if [[ $windows_build == build/windows-x86 ]]; then
        strip_tool=i686-w64-mingw32-strip
    fi
    for program in lumeno lumeno-signs fontinstaller; do
        file=$windows_build/program/$program.exe
        if [[ -f "$file" ]]; then
            "$strip_tool" -o "$workdir/stripped.exe" "$file"
            printf '%-44s %12s %12s\n' "$file" "$(stat -c %s "$file")" "$(stat -c %s "$workdir/stripped.exe")"
        fi
    done
done
