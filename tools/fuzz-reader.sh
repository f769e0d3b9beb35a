#!/usr/bin/env bash
# Fuzzes one file reader: builds its libFuzzer target with clang (ASan + UBSan) in build-fuzz,
# adds a seed corpus written with our own writer to the corpus kept from earlier runs
# (build-fuzz/NAME-corpus, which grows with every run), and runs it for a number of seconds.
# Findings (crash-*, leak-*, timeout-*) land in build-fuzz/NAME-findings.
# Usage: tools/fuzz-reader.sh NAME TARGET SEEDS_TARGET MAX_LEN SECONDS [EXTRA_CORPUS...]
# (tools/fuzz-profile.sh and tools/fuzz-replay.sh say which reader; also HEXFALL_JOBS)
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 5 ] || { echo "usage: $0 NAME TARGET SEEDS_TARGET MAX_LEN SECONDS [EXTRA...]" >&2; exit 2; }
name=$1 target=$2 seeds_target=$3 max_len=$4 seconds=$5
shift 5
case $seconds in
  ''|*[!0-9]*) echo "$0: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
jobs=${HEXFALL_JOBS:-$(nproc)}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHEXFALL_BUILD_FUZZ=ON -DHEXFALL_SANITIZE=ON -DHEXFALL_BUILD_BENCH=OFF -DHEXFALL_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "$target" "$seeds_target"

fuzzer=$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)
seeds=$(find "$build" -type f -name "$seeds_target" -perm -u+x | head -n 1)
corpus="$build/$name-corpus"
mkdir -p "$corpus" "$build/$name-findings"
"$seeds" "$corpus"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/$name-findings/" -print_final_stats=1 "$corpus" "$@"
