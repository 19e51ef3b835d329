#!/usr/bin/env bash
# Installs the independent Access readers the Jet writer's tests compare against: Debian's mdbtools
# (mdb-export, mdb-count) and npm's mdb-reader into BUILD_DIR/oracles. Does nothing when both are there.
# Usage: scripts/install-test-oracles.sh BUILD_DIR
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
oracles="$1/oracles"
mdb_reader_version=3.2.0

apt_packages=()
command -v mdb-export >/dev/null || apt_packages+=(mdbtools)
command -v node >/dev/null || apt_packages+=(nodejs npm)
if ((${#apt_packages[@]} > 0)); then
    echo "Installing: ${apt_packages[*]}"
    source "$(dirname "$0")/lib/apt-get.sh"
    apt_get update
    apt_get install -y --no-install-recommends "${apt_packages[@]}"
fi

installed_version=$(node -p "require('$oracles/node_modules/mdb-reader/package.json').version" 2>/dev/null || true)
if [[ $installed_version != "$mdb_reader_version" ]]; then
    mkdir -p "$oracles"
    [[ -f $oracles/package.json ]] || echo '{"private": true}' >"$oracles/package.json"
    npm install --prefix "$oracles" --no-audit --no-fund --silent "mdb-reader@$mdb_reader_version"
fi
