#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# headless with the built-in bot otherwise. Arguments go to the game (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${HEXFALL_JOBS:-$(nproc)}" --target hexfall publisher
exec build/bin/hexfall "$@"
