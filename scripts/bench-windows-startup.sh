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
build=${LUMENO_WINDOWS_BUILD:-build/windows-x64}
if [[ -z "${LUMENO_WINDOWS_BUILD:-}" ]]; then
    cmake --preset windows-x64 >/dev/null
fi
cmake --build "$build" -j2 --target lumeno lumeno-signs fontinstaller MinimalLayeredLabel sample-database >/dev/null

workdir=$(mktemp -d)
# A server of its own: a Wine prefix's processes all follow the display its first process had.
export WINEPREFIX=$PWD/build/bench-windows-startup/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export XDG_DATA_HOME=$WINEPREFIX/xdg/data XDG_CONFIG_HOME=$WINEPREFIX/xdg/config
cleanup() {
    wineserver --kill 2>/dev/null || true
    kill "${xvfb_pid:-}" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$workdir/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$workdir/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$workdir/display")"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # wineboot may report that it could not start the desktop, yet make the prefix.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    [[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot made no Wine prefix" >&2; exit 1; }
fi
# Wine's own services start with the first process, before the clock runs.
wineserver --persistent
wine cmd /c exit

# The timer takes programs without arguments: one small script each, which Wine replaces.
g++ -O2 -std=c++20 bench/startup/map_timer.cpp -o "$workdir/map_timer" $(pkg-config --cflags --libs xcb)
# A program folder of its own, without lumeno.ini: lumeno.exe starts from the defaults and writes nothing.
cp -r "$build/program" "$workdir/program"
rm -f "$workdir/program/lumeno.ini"
cp "$build/lumeno/e2e/wine/MinimalLayeredLabel.exe" "$workdir/program/"
# Both as the zip ships them: Wine reads a PE file's debugging sections in at every start, Linux does not.
x86_64-w64-mingw32-strip "$workdir/program/lumeno.exe" "$workdir/program/MinimalLayeredLabel.exe"
for program in lumeno MinimalLayeredLabel; do
    printf '#!/bin/sh\nexec wine "%s"\n' "$workdir/program/$program.exe" >"$workdir/$program"
    chmod +x "$workdir/$program"
done

{
    read -r lumeno_ms lumeno_min lumeno_max lumeno_mib
    read -r minimal_ms minimal_min minimal_max minimal_mib
} < <("$workdir/map_timer" "$runs" "$workdir/lumeno" "$workdir/MinimalLayeredLabel")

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
