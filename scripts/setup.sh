#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root) and configures + builds into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its runtime for the fuzz targets; locales for a decimal-comma locale
# that the tests of locale independence switch to.
packages=(cmake g++ make qt6-base-dev qt6-serialport-dev libgl1-mesa-dev libgtest-dev
          fonts-crosextra-carlito fonts-dejavu-core xvfb xauth
          clang libclang-rt-14-dev locales)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"
