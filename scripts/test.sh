#!/usr/bin/env bash
# Sets up, builds and runs every test: once in an optimised build with warnings as errors, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The desktop tests run on a private X server with a
# window manager, so no display is needed. The database tests compare with two independent readers of
# Access files, installed into each build folder. Then cross-builds the portable code for Windows and runs
# its tests under Wine, builds and checks the Debian package, fuzzes the font and database readers for a
# while and checks the formatting.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

workdir=$(mktemp -d)
cleanup() {
    kill "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# A private X server at 96 DPI; it picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$workdir/display" ]] && break; sleep 0.1; done
[[ -s "$workdir/display" ]] || { cat "$workdir/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export LUMENO_E2E_DISPLAY=":$(head -n1 "$workdir/display")"
DISPLAY=$LUMENO_E2E_DISPLAY openbox >"$workdir/openbox.log" 2>&1 &
openbox_pid=$!
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

for preset in release asan; do
    echo "== ${preset}: build"
    cmake --preset "$preset" -DLUMENO_BUILD_TESTS=ON >/dev/null
    bash scripts/install-test-oracles.sh "build/$preset"
    cmake --build --preset "$preset"
    echo "== ${preset}: test"
    ctest --preset "$preset"
done
bash scripts/test-windows.sh

echo "== package: build the .deb and check it"
bash scripts/check-package.sh build/release

echo "== fuzz the font reader"
bash scripts/fuzz-font-reader.sh 20

echo "== fuzz the Access database reader"
bash scripts/fuzz-jet-reader.sh 30

echo "== format"
cmake --build --preset release --target format-check
echo "All tests passed."
