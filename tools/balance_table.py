#!/usr/bin/env python3
"""The achievements table of a balance report (tools/balance.sh), in Markdown.

Each seed of the report is one run: a new player's profile playing its games in order. For each
achievement it gives how many runs won it and the game of the run that won it ("games needed"),
as median, quartiles and range over the runs; a run that never won it counts as needing more
games than it played, so a median past the runs' length reads "> N". The waves reached over all
games come first.

  balance_table.py --assets DIR --games games.csv --achievements achievements.csv
"""

import argparse
import csv
import json
import math
import sys
from pathlib import Path

KINDS = {
    "ScoreAchievement": "best wave",
    "ExactScoreAchievement": "exact final wave",
    "CollectBubblesAchievement": "bubbles caught",
    "GamePlayedAchievement": "games played",
    "ConsecutiveDaysAchievement": "days in a row",
    "WatchIVAchievement": "videos watched",
}
# Won by the calendar or by choosing to watch, never by playing: the bot's runs cannot say.
NOT_PLAYED = {"ConsecutiveDaysAchievement", "WatchIVAchievement"}


def percentile(values, share):
    """Nearest rank, as the game's own summary line takes it; None for an empty list."""
    if not values:
        return None
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * (len(ordered) - 1) + 0.5))]


def skins(assets):
    names = {}
    for folder, kind, key in (("Themes", "THEME", "themeName"), ("Balls", "BALL", "ballName")):
        for path in sorted((assets / folder).glob("*.json")):
            skin = json.loads(path.read_text(encoding="utf-8"))
            names[(kind, skin["id"])] = f"{kind.lower()} {skin.get(key, '?')}"
    return names


def achievements(assets):
    found = []
    for path in sorted((assets / "Achievements").glob("*.json")):
        a = json.loads(path.read_text(encoding="utf-8"))
        found.append({"name": path.stem, "kind": a["kind"], "target": a.get("targetScore", 0),
                      "reward": (a.get("rewardType", "BALL"), a.get("unlockId", -1))})
    return found


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def games_text(value, length):
    return f"> {length}" if value is None or math.isinf(value) else str(value)


def table(assets, games, won):
    runs = {}
    for g in games:
        runs.setdefault(g["seed"], []).append(int(g["wave"]))
    if not runs:
        raise SystemExit("balance_table: no games in the report")
    length = max(len(w) for w in runs.values())
    waves = [w for run in runs.values() for w in run]
    first_win = {}
    for w in won:
        key = (w["seed"], w["achievement"])
        first_win[key] = min(first_win.get(key, math.inf), int(w["game"]))

    out = [f"Waves reached over {len(waves)} games ({len(runs)} runs of {length} games, "
           "each from a new player's profile):", "",
           "| median | quartiles | 10th–90th percentile | 1 game in 100 reaches | best |",
           "|---|---|---|---|---|",
           f"| {percentile(waves, 0.5)} | {percentile(waves, 0.25)}–{percentile(waves, 0.75)} | "
           f"{percentile(waves, 0.1)}–{percentile(waves, 0.9)} | {percentile(waves, 0.99)} | "
           f"{max(waves)} |", "",
           "Games a run needed to win each achievement (the game that won it; a run that never "
           f"did counts as more than {length}):", "",
           "| achievement | kind | target | unlocks | runs that won it | games needed: median "
           "| quartiles | fastest–slowest |",
           "|---|---|---|---|---|---|---|---|"]
    names = skins(assets)
    rows = []
    for a in achievements(assets):
        needed = [first_win.get((seed, a["name"]), math.inf) for seed in runs]
        wins = [n for n in needed if not math.isinf(n)]
        if a["kind"] in NOT_PLAYED and not wins:
            cells = ["not played by the bot"] + ["–"] * 2
            order = (2, 0, 0)
        else:
            median, low, high = (percentile(needed, p) for p in (0.5, 0.25, 0.75))
            span = f"{min(wins)}–{games_text(max(needed), length)}" if wins else "–"
            cells = [games_text(median, length),
                     f"{games_text(low, length)}–{games_text(high, length)}", span]
            order = (0 if wins else 1, median, min(wins) if wins else 0)
        reward = names.get(a["reward"], "nothing")
        rows.append((order, f"| `{a['name']}` | {KINDS.get(a['kind'], a['kind'])} | "
                            f"{a['target']} | {reward} | {len(wins)}/{len(runs)} | "
                            + " | ".join(cells) + " |"))
    out += [row for _, row in sorted(rows, key=lambda r: r[0])]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, type=Path)
    parser.add_argument("--games", required=True)
    parser.add_argument("--achievements", required=True)
    args = parser.parse_args()
    sys.stdout.write(table(args.assets, read_csv(args.games), read_csv(args.achievements)))


if __name__ == "__main__":
    main()
