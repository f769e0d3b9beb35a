#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-package/ (installed under /usr, the game in
# /usr/games as Debian's policy puts games), packed by CPack into build/hexfall_<version>_amd64.deb,
# then checked by lintian. Prints the package's path and its dependency line.
# Usage: tools/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=${HEXFALL_JOBS:-$(nproc)}
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXFALL_BUILD_TESTS=OFF \
  -DHEXFALL_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build-package -j "$jobs"
mkdir -p build
cpack --config build-package/CPackConfig.cmake -B build-package/cpack >/dev/null
deb=$(ls build-package/cpack/hexfall_*_amd64.deb)
mv "$deb" build/
deb=build/$(basename "$deb")
echo "$deb"
dpkg-deb -f "$deb" Depends
lintian --fail-on error "$deb"
