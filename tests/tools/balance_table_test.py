#!/usr/bin/env python3
"""The balance report's achievements table, on a small planted report: runs that never won an
achievement count against it rather than being left out, and kinds the bot cannot play say so."""

import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import balance_table  # noqa: E402


class AchievementsTable(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        assets = Path(self.folder.name)
        for sub in ("Achievements", "Themes", "Balls"):
            (assets / sub).mkdir()
        planted = {
            "rare": {"kind": "ScoreAchievement", "targetScore": 50, "rewardType": "THEME",
                     "unlockId": 1},
            "common": {"kind": "ScoreAchievement", "targetScore": 20, "rewardType": "BALL",
                       "unlockId": 2},
            "days": {"kind": "ConsecutiveDaysAchievement", "targetScore": 2,
                     "rewardType": "BALL", "unlockId": 3},
        }
        for name, a in planted.items():
            (assets / "Achievements" / f"{name}.json").write_text(json.dumps(a))
        (assets / "Themes" / "t.json").write_text(json.dumps({"id": 1, "themeName": "Dusk"}))
        (assets / "Balls" / "b.json").write_text(json.dumps({"id": 2, "ballName": "Dot"}))
        self.assets = assets
        # Three runs of four games; "rare" is won by one run only, at its third game.
        self.games = [{"seed": str(s), "game": str(g), "wave": str(10 * g + s)}
                      for s in (1, 2, 3) for g in range(1, 5)]
        self.won = [{"seed": "1", "game": "3", "achievement": "rare"},
                    {"seed": "1", "game": "1", "achievement": "common"},
                    {"seed": "2", "game": "2", "achievement": "common"},
                    {"seed": "3", "game": "4", "achievement": "common"}]

    def tearDown(self):
        self.folder.cleanup()

    def rows(self):
        text = balance_table.table(self.assets, self.games, self.won)
        return [line for line in text.splitlines() if line.startswith("| `")]

    def test_runs_that_never_won_count_as_needing_more_games_than_they_played(self):
        rows = self.rows()
        self.assertEqual(rows[0], "| `common` | best wave | 20 | ball Dot | 3/3 | 2 | 2–4 | 1–4 |")
        self.assertEqual(rows[1],
                         "| `rare` | best wave | 50 | theme Dusk | 1/3 | > 4 | > 4–> 4 | 3–> 4 |")

    def test_kinds_the_bot_cannot_play_are_marked_and_come_last(self):
        self.assertEqual(self.rows()[-1], "| `days` | days in a row | 2 | nothing | 0/3 | "
                                          "not played by the bot | – | – |")

    def test_waves_line_reads_every_game(self):
        text = balance_table.table(self.assets, self.games, self.won)
        self.assertIn("over 12 games (3 runs of 4 games", text)
        self.assertIn("| 31 | 21–33 | 12–42 | 43 | 43 |", text)


if __name__ == "__main__":
    unittest.main()
