#!/usr/bin/env bash
# Installs the Debian packages that building and testing lumeno need; does nothing when all are there.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    googletest libgtest-dev libgmock-dev
    libicu-dev mdbtools mdbtools-dev
    qt6-base-dev libbenchmark-dev fonts-dejavu-core libfontconfig-dev
    xvfb openbox python3-xdg x11-utils xdotool libxcb1-dev
    clang-14 libclang-rt-14-dev python3-fonttools
    clang-format
    weston xwayland qt6-wayland x11-xserver-utils
    lintian desktop-file-utils appstream dpkg-dev file groff-base
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 icoutils librsvg2-bin
    wixl msitools osslsigncode openssl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
source "$(dirname "$0")/lib/apt-get.sh"
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
