#!/usr/bin/env bash
# Fuzzes the save-file reader: builds the libFuzzer target with clang (ASan + UBSan) in
# build-fuzz, adds a seed corpus written with our own writer to the corpus kept from earlier
# runs (build-fuzz/profile-corpus, which grows with every run), and runs it for a number of
# seconds on inputs up to the save file's size limit.
# Usage: tools/fuzz-profile.sh [seconds]   (default 30; also HEXFALL_JOBS)
# The .NET sample messages in ../shared/nrbf are read as extra seeds when that folder exists.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
case $seconds in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac
jobs=${HEXFALL_JOBS:-$(nproc)}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHEXFALL_BUILD_FUZZ=ON -DHEXFALL_SANITIZE=ON -DHEXFALL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target game_progression_fuzz game_progression_fuzz_seeds

fuzzer=$(find "$build" -type f -name game_progression_fuzz -perm -u+x | head -n 1)
seeds=$(find "$build" -type f -name game_progression_fuzz_seeds -perm -u+x | head -n 1)
corpus="$build/profile-corpus"
mkdir -p "$corpus"
"$seeds" "$corpus"

extra=()
[ -d ../shared/nrbf ] && extra+=(../shared/nrbf)

# Findings (crash-*, leak-*, timeout-*) land in build-fuzz/profile-findings.
mkdir -p "$build/profile-findings"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/profile-findings/" -print_final_stats=1 "$corpus" "${extra[@]}"
