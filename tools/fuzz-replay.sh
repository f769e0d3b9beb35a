#!/usr/bin/env bash
# Fuzzes the replay reader: builds the libFuzzer target with clang (ASan + UBSan) in build-fuzz,
# adds a seed corpus written with our own writer to the corpus kept from earlier runs
# (build-fuzz/replay-corpus), and runs it for a number of seconds.
# Usage: tools/fuzz-replay.sh [seconds]   (default 15; also HEXFALL_JOBS)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-15}
case $seconds in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac
jobs=${HEXFALL_JOBS:-$(nproc)}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHEXFALL_BUILD_FUZZ=ON -DHEXFALL_SANITIZE=ON -DHEXFALL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target hexfall_replay_fuzz hexfall_replay_fuzz_seeds

fuzzer=$(find "$build" -type f -name hexfall_replay_fuzz -perm -u+x | head -n 1)
seeds=$(find "$build" -type f -name hexfall_replay_fuzz_seeds -perm -u+x | head -n 1)
corpus="$build/replay-corpus"
mkdir -p "$corpus"
"$seeds" "$corpus"

# Findings (crash-*, leak-*, timeout-*) land in build-fuzz/replay-findings.
mkdir -p "$build/replay-findings"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/replay-findings/" -print_final_stats=1 "$corpus"
