#!/usr/bin/env bash
# Builds and runs every test: the thread-sanitizer runs of the publishing library and its
# bridge, short fuzz runs of the save-file and replay readers, then the whole suite once in the
# normal configuration, once in a Release build (what a packager builds, without the benches)
# and once with ASan + UBSan, and the browser build in headless Chromium. Warnings are errors in
# every build made here.
# Usage: tools/test.sh [normal|release|sanitize|threads|fuzz|web|all]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

which=${1:-all}
jobs=${HEXFALL_JOBS:-$(nproc)}
export HEXFALL_JOBS=$jobs

run_config() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DHEXFALL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 -LE soak
}

case $which in
  normal|release|sanitize|threads|fuzz|web|all) ;;
  *) echo "usage: $0 [normal|release|sanitize|threads|fuzz|web|all]" >&2; exit 2 ;;
esac

if [ "$which" = threads ] || [ "$which" = all ]; then
  tools/tsan-publisher.sh --gtest_brief=1
  tools/tsan-bridge.sh --gtest_brief=1
fi
if [ "$which" = fuzz ] || [ "$which" = all ]; then
  tools/fuzz-profile.sh "${HEXFALL_FUZZ_SECONDS:-30}"
  tools/fuzz-replay.sh "${HEXFALL_REPLAY_FUZZ_SECONDS:-15}"
fi
if [ "$which" = normal ] || [ "$which" = all ]; then
  run_config build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXFALL_BUILD_BENCH=ON
fi
if [ "$which" = release ] || [ "$which" = all ]; then
  run_config build-release -DCMAKE_BUILD_TYPE=Release -DHEXFALL_BUILD_BENCH=OFF
fi
if [ "$which" = web ] || [ "$which" = all ]; then
  tools/web-test.sh
fi
if [ "$which" = sanitize ] || [ "$which" = all ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_config build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHEXFALL_SANITIZE=ON -DHEXFALL_BUILD_BENCH=OFF
fi
