#!/usr/bin/env bash
# Times lumeno from process start to its sign window appearing, and its peak memory, beside a minimal
# Qt program that shows one frameless label. Runs on a private X server; prints both and the ratios.
# Usage: scripts/bench-startup.sh [RUNS]   (default 41; the two programs take turns)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-41}

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lumeno sample-database minimal_label map_timer >/dev/null

source scripts/lib/private-desktop.sh
workdir=$(mktemp -d)
cleanup() {
    stop_private_desktop
    rm -rf "$workdir"
}
trap cleanup EXIT
start_private_desktop "$workdir" bare
export DISPLAY=$LUMENO_E2E_DISPLAY
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A program folder of its own, so the build's lumeno.ini is left alone.
cp -r build/release/program "$workdir/program"
rm -f "$workdir/program/lumeno.ini"

timer=build/release/bench/startup/map_timer
{
    read -r lumeno_ms lumeno_min lumeno_max lumeno_mib
    read -r minimal_ms minimal_min minimal_max minimal_mib
} < <("$timer" "$runs" "$workdir/program/lumeno" build/release/bench/startup/minimal_label)

printf '%-14s %12s %10s %10s %14s\n' program "median ms" "min ms" "max ms" "peak RSS MiB"
printf '%-14s %12s %10s %10s %14s\n' lumeno "$lumeno_ms" "$lumeno_min" "$lumeno_max" "$lumeno_mib"
printf '%-14s %12s %10s %10s %14s\n' minimal-qt "$minimal_ms" "$minimal_min" "$minimal_max" "$minimal_mib"
awk -v a="$lumeno_ms" -v b="$minimal_ms" -v c="$lumeno_mib" -v d="$minimal_mib" \
    'BEGIN { printf "ratio          time %.2f   memory %.2f   (%d runs each, target 1.15)\n", a / b, c / d, '"$runs"' }'
