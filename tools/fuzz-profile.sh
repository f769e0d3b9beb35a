#!/usr/bin/env bash
# Fuzzes the save-file reader on inputs up to the save file's size limit (tools/fuzz-reader.sh).
# Usage: tools/fuzz-profile.sh [seconds]   (default 30)
# The sample messages .NET's own serializer writes (Mono, tests/progression/dotnet) are extra seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
samples=build-fuzz/nrbf-samples
cmake -DSOURCE=tests/progression/dotnet/NrbfSamples.cs -DOUT="$samples" \
  -P tests/progression/dotnet/WriteNrbfSamples.cmake
exec tools/fuzz-reader.sh profile game_progression_fuzz game_progression_fuzz_seeds 1048576 \
  "${1:-30}" "$samples"
