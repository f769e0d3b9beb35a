#!/usr/bin/env bash
# The browser test: builds the page (tools/web.sh --build-only) and the native game, then lets the
# bot play the same seed in headless Chromium and natively and compares them
# (tests/web/browser-test.mjs). Skipped, with the reason, where the browser build's tools are
# not installed.
# Usage: tools/web-test.sh [extra options of browser-test.mjs]
set -euo pipefail
cd "$(dirname "$0")/.."

chromium=${HEXFALL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
for tool in emcc node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "browser test skipped: $tool is not installed (tools/setup.sh, as root, installs it)"
        exit 0
    fi
done
if [ -z "$chromium" ]; then
    echo "browser test skipped: no chromium on PATH (tools/setup.sh, as root, installs it)"
    exit 0
fi

started=$(date +%s)
tools/web.sh --build-only
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXFALL_BUILD_BENCH=ON >/dev/null
fi
cmake --build build -j "${HEXFALL_JOBS:-$(nproc)}" --target hexfall
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
built=$(date +%s)
HEXFALL_CHROMIUM=$chromium node tests/web/browser-test.mjs --site build-web/site \
    --native build/bin/hexfall --screenshot build-web/browser-test.png "$@"
echo "browser test: build $((built - started)) s, test $(($(date +%s) - built)) s"
