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

source scripts/lib/private-desktop.sh
workdir=$(mktemp -d)
cleanup() {
    stop_private_desktop
    rm -rf "$workdir"
}
trap cleanup EXIT
start_private_desktop "$workdir"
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
