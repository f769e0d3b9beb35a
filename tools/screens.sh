#!/usr/bin/env bash
# Writes a PNG of every screen of the game into DIR, from a headless scripted run of the real
# scene: licence, home, the tutorial's hints, the in-game layer, the booster filling, ready and
# armed, a turn's payoff (a big burst, the catch with its "+N", a bonus ball flying into the
# count), pause, new best, revive, please-wait, game over, the rate prompt, the skins panel on
# each tab, a locked skin, both achievement popups, the game in three themes and home with a
# run to continue.
# Usage: tools/screens.sh DIR [--lang CODE]   (the game's texts in en, fr, de or es)
set -euo pipefail
if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: $0 DIR [--lang CODE]" >&2
  exit 2
fi
out=$1
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${HEXFALL_JOBS:-$(nproc)}" --target hexfall_screens publisher
case $out in /*) ;; *) out="$OLDPWD/$out" ;; esac
SDL_AUDIODRIVER=dummy exec build/bin/hexfall_screens "$out" "${@:2}"
