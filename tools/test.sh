#!/usr/bin/env bash
# Builds and runs every test: once in the normal configuration, once with ASan + UBSan.
# Usage: tools/test.sh [normal|sanitize|all]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

which=${1:-all}
jobs=${HEXFALL_JOBS:-$(nproc)}

run_config() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DHEXFALL_BUILD_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 -LE soak
}

case $which in
  normal|all) run_config build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;&
  sanitize|all) ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      run_config build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHEXFALL_SANITIZE=ON ;;
  normal|sanitize|all) ;;
  *) echo "usage: $0 [normal|sanitize|all]" >&2; exit 2 ;;
esac
