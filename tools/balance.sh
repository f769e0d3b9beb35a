#!/usr/bin/env bash
# Balance report of the shipped tuning: the fast headless bot plays N games per seed, each seed a
# new player's run, several seeds at once. DIR gets a CSV of every game, of every turn and of
# every achievement won, the achievements table (achievements.md, also printed) and plots (PNG
# and SVG) drawn by gnuplot.
#   tools/balance.sh --games N --seeds S [S...] --out DIR [--binary PATH] [--jobs J]
# --jobs is how many seeds play at once (default 6, or fewer cores when the machine has fewer).
set -euo pipefail

usage() {
  echo "usage: $0 --games N --seeds S [S...] --out DIR [--binary PATH] [--jobs J]" >&2
  exit 2
}

root="$(cd "$(dirname "$0")/.." && pwd)"
games="" out="" binary="$root/build/bin/hexfall"
cores=$(nproc 2>/dev/null || echo 1)
jobs=$(( cores < 6 ? cores : 6 ))
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games="${2:-}"; shift 2 || usage ;;
    --out) out="${2:-}"; shift 2 || usage ;;
    --binary) binary="${2:-}"; shift 2 || usage ;;
    --jobs) jobs="${2:-}"; shift 2 || usage ;;
    --seeds)
      shift
      while [ $# -gt 0 ] && [[ "$1" != --* ]]; do seeds+=("$1"); shift; done ;;
    *) usage ;;
  esac
done
[[ "$games" =~ ^[1-9][0-9]*$ ]] || { echo "balance: --games needs a positive number" >&2; usage; }
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "balance: --jobs needs a positive number" >&2; usage; }
[ ${#seeds[@]} -gt 0 ] || { echo "balance: --seeds needs at least one seed" >&2; usage; }
for s in "${seeds[@]}"; do
  [[ "$s" =~ ^[0-9]+$ ]] || { echo "balance: seed '$s' is not a number" >&2; exit 2; }
done
[ -n "$out" ] || { echo "balance: --out DIR is required" >&2; usage; }
[ -x "$binary" ] || { echo "balance: no game at $binary (build it first)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "balance: gnuplot is missing (tools/setup.sh installs it)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "balance: python3 is missing (tools/setup.sh installs it)" >&2; exit 1; }

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play_seed() {
  # A fresh data folder per seed: every seed starts from a new player's profile.
  local seed="$1" status=0
  "$binary" --headless --fast --bot --games "$games" --seed "$seed" --report-turns \
      --data-dir "$work/seed-$seed" >"$work/seed-$seed.out" 2>"$work/seed-$seed.err" || status=$?
  echo "$status" >"$work/seed-$seed.rc"
}

start=$SECONDS
running=0 done_seeds=0
for seed in "${seeds[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$(( running - 1 )) done_seeds=$(( done_seeds + 1 ))
    echo "balance: $done_seeds/${#seeds[@]} seeds played, $(( SECONDS - start ))s elapsed" >&2
  fi
  play_seed "$seed" &
  running=$(( running + 1 ))
done
wait
echo "balance: ${#seeds[@]}/${#seeds[@]} seeds played, $(( SECONDS - start ))s elapsed" >&2

for seed in "${seeds[@]}"; do
  status=$(cat "$work/seed-$seed.rc" 2>/dev/null || echo "none")
  if [ "$status" != 0 ]; then
    echo "balance: the game failed on seed $seed (exit $status):" >&2
    tail -5 "$work/seed-$seed.err" >&2
    exit 1
  fi
done

games_csv="$out/games.csv" turns_csv="$out/turns.csv" won_csv="$out/achievements.csv"
echo "seed,game,wave,balls,bursts,collected,booster_uses,revives,frames" > "$games_csv"
echo "seed,game,wave,balls,fill" > "$turns_csv"
echo "seed,game,achievement" > "$won_csv"
for seed in "${seeds[@]}"; do
  # The lines the game prints with --report-turns:
  #   turn G: wave W, B balls per volley, fill F
  #   game G/N: wave W, B balls per volley, X bubbles burst, C collected, revived|no revive, F frames
  #   boosters G: U uses                  (right after its game line)
  #   achievement G: NAME                 (G is the game that won it; 0 before the first)
  awk -v seed="$seed" -v games="$games_csv" -v turns="$turns_csv" -v won="$won_csv" '
    function num(s) { gsub(/[^0-9.]/, "", s); return s }
    $1 == "turn" { print seed "," num($2) "," num($4) "," num($5) "," num($10) >> turns }
    $1 == "game" {
      split($2, g, "/")
      row = seed "," g[1] "," num($4) "," num($5) "," num($9) "," num($12) ","
      tail = ($14 == "revived," ? 1 : 0) "," num($(NF - 1))
    }
    $1 == "boosters" { print row num($3) "," tail >> games; row = "" }
    $1 == "achievement" { print seed "," num($2) "," $3 >> won }
  ' "$work/seed-$seed.out"
done

played=$(( $(grep -c . "$games_csv") - 1 ))
[ "$played" -eq $(( games * ${#seeds[@]} )) ] ||
  { echo "balance: $played games in the CSV, $(( games * ${#seeds[@]} )) played" >&2; exit 1; }

python3 "$root/tools/balance_table.py" --assets "$root/assets" --games "$games_csv" \
  --achievements "$won_csv" > "$out/achievements.md"
cat "$out/achievements.md"

plot() {  # name, title, xlabel, ylabel, body
  local name="$1" title="$2" xlabel="$3" ylabel="$4" body="$5" term
  for term in "pngcairo size 900,600" "svg size 900,600"; do
    local ext="${term%% *}"; ext="${ext/pngcairo/png}"
    gnuplot <<GP
set terminal $term
set output "$out/$name.$ext"
set datafile separator ","
set title "$title"
set xlabel "$xlabel"
set ylabel "$ylabel"
set grid
set key off
$body
GP
  done
}

plot final-waves "Final wave ($played games)" "final wave" "games" \
  "binwidth = 5
set boxwidth binwidth * 0.9
set style fill solid 0.6
plot \"$games_csv\" every ::1 using (binwidth * floor(\$3 / binwidth) + binwidth / 2.0):(1.0) smooth frequency with boxes"
plot balls-by-wave "Balls per volley against wave" "wave" "balls per volley" \
  "plot \"$turns_csv\" every ::1 using 3:4 with points pointtype 7 pointsize 0.4"
plot fill-by-wave "Field fill against wave" "wave" "share of cells filled" \
  "set yrange [0:1]
plot \"$turns_csv\" every ::1 using 3:5 with points pointtype 7 pointsize 0.4"

for name in final-waves balls-by-wave fill-by-wave; do
  for ext in png svg; do
    [ -s "$out/$name.$ext" ] || { echo "balance: gnuplot drew no $name.$ext" >&2; exit 1; }
  done
done
echo "balance: $played games in $(( SECONDS - start ))s; CSVs, achievements.md and plots in $out" >&2
