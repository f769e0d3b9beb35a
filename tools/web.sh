#!/usr/bin/env bash
# Builds the browser version into build-web/ (the site is build-web/site/, its page index.html)
# and serves it on a local port with the headers a host should send (tools/web-serve.py). The libraries it needs are built once by tools/web-deps.sh into a cache folder
# outside the clone (~/.cache/hexfall-web).
# Usage: tools/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
port=8016
while [ $# -gt 0 ]; do
    case $1 in
        --build-only) build_only=true ;;
        --port) port=${2:?--port needs a value}; shift ;;
        *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

if ! command -v emcc >/dev/null; then
    echo "web: emcc not found; run tools/setup.sh as root to install emscripten" >&2
    exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${HEXFALL_JOBS:-$(nproc)}
cache=${HEXFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hexfall-web}
export HEXFALL_WEB_CACHE=$cache HEXFALL_JOBS=$jobs
tools/web-deps.sh
prefix=$cache/prefix

# A fresh clone compiles everything again; ccache, kept beside the libraries, makes that quick.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_DIR=$cache/ccache CCACHE_BASEDIR=$PWD
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
mkdir -p build-web
# Release (-O3): the same seed then plays as on the desktop. A size-optimised (-Os) build does
# not: compiled so, framework/tweens/TweenManager.cpp makes the game differ within 300 frames.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DHEXFALL_BUILD_TESTS=OFF -DHEXFALL_BUILD_BENCH=OFF "${launcher[@]}" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >build-web/configure.log 2>&1 ||
    { cat build-web/configure.log >&2; exit 1; }
cmake --build build-web -j "$jobs" --target hexfall
site=build-web/site
$build_only && exit 0

echo "web: serving $site until Ctrl-C"
exec python3 tools/web-serve.py "$site" --port "$port"
