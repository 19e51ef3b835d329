#!/usr/bin/env bash
# Sets up, builds and runs every test: once in an optimised build with warnings as errors, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Also checks the formatting.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

for preset in release asan; do
    echo "== ${preset}: build"
    cmake --preset "$preset" -DLUMENO_BUILD_TESTS=ON >/dev/null
    cmake --build --preset "$preset"
    echo "== ${preset}: test"
    ctest --preset "$preset"
done

echo "== format"
cmake --build --preset release --target format-check
echo "All tests passed."
