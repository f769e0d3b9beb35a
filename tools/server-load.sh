#!/usr/bin/env bash
# HTTP load on the leaderboard server over the loopback, with Debian's wrk: board reads, then
# duplicate submissions (a replay the board already holds: the path every retry of a client
# takes). Starts its own server on a free port over a temporary SQLite file, fills the best
# board with the given replays, and prints wrk's figures.
#   tools/server-load.sh BUILD_DIR REPLAY...
set -euo pipefail
build=${1:?usage: tools/server-load.sh BUILD_DIR REPLAY...}
shift
[ $# -gt 0 ] || { echo "give at least one replay file" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is not installed (tools/setup.sh installs it)" >&2; exit 1; }
dir=$(mktemp -d)
"$build/bin/hexfall-server" --port 0 --database "$dir/scores.db" --address-per-second 1000000 \
  --address-burst 1000000 --key-per-minute 1000000 --key-burst 1000000 >"$dir/out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 50); do grep -q listening "$dir/out" && break; sleep 0.1; done
port=$(sed -n 's/.*listening on [^:]*:\([0-9]*\).*/\1/p' "$dir/out")
n=0
for replay in "$@"; do
  n=$((n + 1))
  curl -s -o /dev/null -X POST -H "Authorization: Bearer $(printf '%064x' $n)" \
    -H "Content-Type: application/octet-stream" \
    --data-binary @"$replay" "http://127.0.0.1:$port/v1/scores?board=best"
done
# 16 connections already ask for several times the target's 5,000 a second; 32 saturate it.
for connections in 16 32; do
  echo "== board reads: GET /v1/boards/best, $connections connections"
  wrk -t 4 -c $connections -d 10s --latency "http://127.0.0.1:$port/v1/boards/best"
done
cat >"$dir/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Authorization"] = "Bearer $(printf '%064x' 1)"
wrk.headers["Content-Type"] = "application/octet-stream"
local f = io.open("$1", "rb"); wrk.body = f:read("*a"); f:close()
LUA
echo "== duplicate submissions: POST /v1/scores (the first replay again, same player)"
wrk -t 2 -c 16 -d 10s --latency -s "$dir/post.lua" "http://127.0.0.1:$port/v1/scores?board=best"
curl -s "http://127.0.0.1:$port/v1/boards/best?limit=1"; echo
