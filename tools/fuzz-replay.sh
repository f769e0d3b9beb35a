#!/usr/bin/env bash
# Fuzzes the replay reader (tools/fuzz-reader.sh).
# Usage: tools/fuzz-replay.sh [seconds]   (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
exec tools/fuzz-reader.sh replay hexfall_replay_fuzz hexfall_replay_fuzz_seeds 65536 "${1:-15}"
