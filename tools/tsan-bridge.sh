#!/usr/bin/env bash
# Builds the publishing bridge's tests with ThreadSanitizer in build-tsan-bridge and runs them:
# the dispatcher fed from several threads, the bridge over a recording stand-in of the library,
# and the bridge over the real substitute library (built with the same flags), whose worker
# thread calls back while the main thread drains. Only the bridge, its engine modules and the
# library are compiled, so the rest of the tree may be mid-change. Extra arguments go to the test
# program (e.g. --gtest_filter=Dispatcher* --gtest_repeat=20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${HEXFALL_TSAN_BRIDGE_DIR:-$root/build-tsan-bridge}

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHEXFALL_BUILD_BENCH=OFF -DHEXFALL_SANITIZE=OFF -DHEXFALL_WERROR=ON \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread" \
  >/dev/null
cmake --build "$dir" --target game_services_bridge_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$dir/tests/services/game_services_bridge_tests" "$@"
