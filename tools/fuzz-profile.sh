#!/usr/bin/env bash
# Fuzzes the save-file reader on inputs up to the save file's size limit (tools/fuzz-reader.sh).
# Usage: tools/fuzz-profile.sh [seconds]   (default 30)
# The .NET sample messages in ../shared/nrbf are read as extra seeds when that folder exists.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
[ -d ../shared/nrbf ] && extra+=(../shared/nrbf)
exec tools/fuzz-reader.sh profile game_progression_fuzz game_progression_fuzz_seeds 1048576 \
  "${1:-30}" "${extra[@]}"
