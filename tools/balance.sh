#!/usr/bin/env bash
# Balance report of the shipped tuning: the fast headless bot plays N games per seed, and DIR
# gets a CSV of every game and of every turn, and plots (PNG and SVG) drawn by gnuplot.
#   tools/balance.sh --games N --seeds S [S...] --out DIR [--binary PATH]
set -euo pipefail

usage() {
  echo "usage: $0 --games N --seeds S [S...] --out DIR [--binary PATH]" >&2
  exit 2
}

root="$(cd "$(dirname "$0")/.." && pwd)"
games="" out="" binary="$root/build/bin/hexfall"
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games="${2:-}"; shift 2 || usage ;;
    --out) out="${2:-}"; shift 2 || usage ;;
    --binary) binary="${2:-}"; shift 2 || usage ;;
    --seeds)
      shift
      while [ $# -gt 0 ] && [[ "$1" != --* ]]; do seeds+=("$1"); shift; done ;;
    *) usage ;;
  esac
done
[[ "$games" =~ ^[1-9][0-9]*$ ]] || { echo "balance: --games needs a positive number" >&2; usage; }
[ ${#seeds[@]} -gt 0 ] || { echo "balance: --seeds needs at least one seed" >&2; usage; }
for s in "${seeds[@]}"; do
  [[ "$s" =~ ^[0-9]+$ ]] || { echo "balance: seed '$s' is not a number" >&2; exit 2; }
done
[ -n "$out" ] || { echo "balance: --out DIR is required" >&2; usage; }
[ -x "$binary" ] || { echo "balance: no game at $binary (build it first)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "balance: gnuplot is missing (tools/setup.sh installs it)" >&2; exit 1; }

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
games_csv="$out/games.csv" turns_csv="$out/turns.csv"
echo "seed,game,wave,balls,bursts,collected,booster_uses,revives,frames" > "$games_csv"
echo "seed,game,wave,balls,fill" > "$turns_csv"

total=$(( games * ${#seeds[@]} ))
start=$SECONDS
for seed in "${seeds[@]}"; do
  # A fresh data folder per seed: every seed starts from a new player's profile.
  "$binary" --headless --fast --bot --games "$games" --seed "$seed" --report-turns \
      --data-dir "$work/seed-$seed" 2>"$work/seed-$seed.err" |
  while IFS= read -r line; do
    case "$line" in
      "turn "*)
        # turn G: wave W, B balls per volley, fill F
        read -r g w b f < <(sed -E 's/^turn ([0-9]+): wave ([0-9]+), ([0-9]+) balls per volley, fill ([0-9.]+)$/\1 \2 \3 \4/' <<<"$line")
        echo "$seed,$g,$w,$b,$f" >> "$turns_csv" ;;
      "game "*)
        # game G/N: wave W, B balls per volley, X bubbles burst, C collected, revived|no revive, F frames
        read -r g w b x c r fr < <(sed -E 's/^game ([0-9]+)\/[0-9]+: wave ([0-9]+), ([0-9]+) balls per volley, ([0-9]+) bubbles burst, ([0-9]+) collected, (revived|no revive), ([0-9]+) frames$/\1 \2 \3 \4 \5 \6 \7/; s/no revive/0/; s/ revived / 1 /' <<<"$line")
        echo "$seed,$g,$w,$b,$x,$c,BOOSTERS,$r,$fr" >> "$games_csv"
        printf 'balance: %d/%d games (seed %s game %s: wave %s), %ds elapsed\n' \
          "$(( $(grep -c . "$games_csv") - 1 ))" "$total" "$seed" "$g" "$w" "$(( SECONDS - start ))" >&2 ;;
      "boosters "*)
        # boosters G: U uses (printed right after its game line)
        u=$(sed -E 's/^boosters [0-9]+: ([0-9]+) uses$/\1/' <<<"$line")
        sed -i "\$s/BOOSTERS/$u/" "$games_csv" ;;
    esac
  done
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "balance: the game failed on seed $seed (exit $status):" >&2
    tail -5 "$work/seed-$seed.err" >&2
    exit 1
  fi
done

played=$(( $(grep -c . "$games_csv") - 1 ))
[ "$played" -gt 0 ] || { echo "balance: no game was played" >&2; exit 1; }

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
echo "balance: $played games in $(( SECONDS - start ))s; $games_csv, $turns_csv and plots in $out" >&2
