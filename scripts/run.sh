#!/usr/bin/env bash
# Sets up, builds and starts lumeno from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lumeno sample-database
exec build/release/program/lumeno "$@"
