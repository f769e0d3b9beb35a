#!/usr/bin/env bash
# How long the loop around a game takes, on game time: the fast headless bot plays N games per
# seed and each wait is read from the frame numbers of the log (60 frames a second).
#   tools/loop-timings.sh [--games N] [--seeds S [S...]] [--binary PATH]
# CONTINUE is measured on a game quit mid-run and taken up again. Prints, per step, the median,
# lowest and highest seconds over the games that went through it, then the sums a player feels:
# PLAY or CONTINUE to the first possible shot, and a death to the next shot when the player
# lets every screen run out and taps PLAY as soon as home is back.
set -euo pipefail

usage() {
  echo "usage: $0 [--games N] [--seeds S [S...]] [--binary PATH]" >&2
  exit 2
}

root="$(cd "$(dirname "$0")/.." && pwd)"
games=8 binary="$root/build/bin/hexfall"
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games="${2:-}"; shift 2 || usage ;;
    --binary) binary="${2:-}"; shift 2 || usage ;;
    --seeds)
      shift
      while [ $# -gt 0 ] && [[ "$1" != --* ]]; do seeds+=("$1"); shift; done ;;
    *) usage ;;
  esac
done
[[ "$games" =~ ^[1-9][0-9]*$ ]] || { echo "loop-timings: --games needs a positive number" >&2; usage; }
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
for s in "${seeds[@]}"; do
  [[ "$s" =~ ^[0-9]+$ ]] || { echo "loop-timings: seed '$s' is not a number" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "loop-timings: no game at $binary (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in "${seeds[@]}"; do
  SDL_AUDIODRIVER=dummy "$binary" --headless --fast --games "$games" --seed "$s" \
    --data-dir "$work/$s" >"$work/$s.out" 2>&1 ||
    { echo "loop-timings: the game failed for seed $s:" >&2; tail -5 "$work/$s.out" >&2; exit 1; }
  # CONTINUE: a game quit mid-run (its run is kept), then the bot takes it up from home.
  printf 'wait 900\n' | SDL_AUDIODRIVER=dummy "$binary" --headless --fast --bot --console-stdin \
    --seed "$s" --data-dir "$work/$s-kept" >"$work/$s-kept.out" 2>&1 ||
    { echo "loop-timings: the kept game failed for seed $s" >&2; exit 1; }
  SDL_AUDIODRIVER=dummy "$binary" --headless --fast --games 1 --seed "$s" \
    --data-dir "$work/$s-kept" >"$work/$s-kept.out" 2>&1 ||
    { echo "loop-timings: the continued game failed for seed $s" >&2; exit 1; }
done

# One "step seconds" line per measured wait, then the table.
for s in "${seeds[@]}"; do
  awk '
    function frame() { f = $2; sub(/^f/, "", f); return f + 0 }
    function step(name, from) { if (from >= 0) printf "%s %.3f\n", name, (frame() - from) / 60 }
    BEGIN { tap = death = offer = countdown = timeout = leave = ended = card = ad = -1 }
    /event : retry_clicked/ { tap = frame() }
    /set Active true/ {
      if (tap >= 0) { step("play", tap); tap = -1 }
      if (ad >= 0) { step("revive", ad); ad = -1 }
    }
    /-----------onGame over/ { death = frame() }
    /play delay delegate revive countdown/ { step("death_to_offer", death); countdown = frame() }
    /play delay delegate revive time-out/ { step("countdown", countdown); timeout = frame() }
    /AdWillDisplay location : continue_iv/ { ad = frame(); countdown = -1 }
    /play delay delegate revive leave/ { step("timeout_to_leave", timeout); timeout = -1; leave = frame() }
    /event : end_game/ { if (leave < 0) step("death_to_end_revive_used", death); ended = frame() }
    /play delay delegate game over results/ { step("end_to_card", ended); card = frame(); leave = -1 }
    /play delay delegate game over wait/ { step("card_to_home", card); card = -1 }
  ' "$work/$s/log.txt"
  # The first tap of the continued run's log is its CONTINUE.
  awk '
    function frame() { f = $2; sub(/^f/, "", f); return f + 0 }
    /event : retry_clicked/ && tap < 0 { tap = frame() }
    /set Active true/ && tap >= 0 { printf "continue %.3f\n", (frame() - tap) / 60; exit }
    BEGIN { tap = -1 }
  ' "$work/$s-kept/log.txt"
done >"$work/steps"

awk '
  { v[$1] = v[$1] " " $2; n[$1]++ }
  function stats(name,   a, k, i, j, t, m) {
    if (!(name in n)) return "-"
    k = split(substr(v[name], 2), a, " ")
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    m = (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    med[name] = m
    return sprintf("%6.2f  %6.2f  %6.2f  %3d", m, a[1], a[k], k)
  }
  END {
    printf "%-44s %6s  %6s  %6s  %3s\n", "step (seconds of game time)", "median", "low", "high", "n"
    split("play continue revive death_to_offer countdown timeout_to_leave end_to_card card_to_home death_to_end_revive_used", order, " ")
    label["play"] = "PLAY tap -> launcher active"
    label["continue"] = "CONTINUE tap (a kept run) -> launcher active"
    label["revive"] = "REVIVE tap -> launcher active (frames only)"
    label["death_to_offer"] = "death -> revive countdown starts"
    label["countdown"] = "revive countdown -> time-out"
    label["timeout_to_leave"] = "time-out -> leave"
    label["end_to_card"] = "leave -> game-over card"
    label["card_to_home"] = "game-over card -> home by itself"
    label["death_to_end_revive_used"] = "death -> leave (revive already used)"
    for (i = 1; i <= 9; i++) printf "%-44s %s\n", label[order[i]], stats(order[i])
    hands = med["death_to_offer"] + med["countdown"] + med["timeout_to_leave"] + med["end_to_card"] + med["card_to_home"] + med["play"]
    printf "\nPLAY to the first possible shot: %.2f s\n", med["play"]
    printf "CONTINUE to the first possible shot: %.2f s\n", med["continue"]
    printf "death to the next shot, every screen left to run out, PLAY tapped at once: %.2f s\n", hands
  }
' "$work/steps"
