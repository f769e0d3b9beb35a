// The profile's classes as the .NET runtime sees them, for the round-trip test of the save
// file: "read <save> <text>" deserialises a save with BinaryFormatter and writes its values as
// text; "write <text> <save>" builds a profile from such text and serialises it. Compiled into an
// assembly named "Hexfall", the library name the game writes into its saves.
//
// Text: one value a line, "name<TAB>value"; map entries "name<TAB>key<TAB>value"; list items
// one a line, in order.

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public enum SKIN_STATE { LOCKED = 0, UNLOCKED = 1, NEW = 2 }

public class Profile {
    [Serializable]
    public class ProfileData {
        public int highScore;
        public int gamePlayed;
        public int bubblesCollected;
        public Dictionary<int, SKIN_STATE> ballStates = new Dictionary<int, SKIN_STATE>();
        public int themeId;
        public int ballId;
        public Dictionary<int, SKIN_STATE> themeStates = new Dictionary<int, SKIN_STATE>();
        public List<int> achievedIds = new List<int>();
        public bool hideCLUF;
        public bool hideRate;
        public int rateLater;
        public long lastDate = long.MaxValue;
        public int consecutiveDaysPlayed = 1;
        public TutoData tutoData = new TutoData();
        public Dictionary<string, int> watchedIvs = new Dictionary<string, int>();
        public bool soundActive = true;
        public NotifData notifData = new NotifData();
    }

    [Serializable]
    public class TutoData {
        public bool notMatchingColorTutoProc;
    }

    [Serializable]
    public class NotifData {
        public bool firstNotifDisplayed;
    }

    static string Flag(bool b) { return b ? "1" : "0"; }

    static string ToText(ProfileData p) {
        var t = new StringBuilder();
        Action<string, object> line = (name, value) => t.Append(name).Append('\t').Append(value).Append('\n');
        line("highScore", p.highScore);
        line("gamePlayed", p.gamePlayed);
        line("bubblesCollected", p.bubblesCollected);
        foreach (var e in p.ballStates) line("ballStates", e.Key + "\t" + (int)e.Value);
        line("themeId", p.themeId);
        line("ballId", p.ballId);
        foreach (var e in p.themeStates) line("themeStates", e.Key + "\t" + (int)e.Value);
        foreach (var id in p.achievedIds) line("achievedIds", id);
        line("hideCLUF", Flag(p.hideCLUF));
        line("hideRate", Flag(p.hideRate));
        line("rateLater", p.rateLater);
        line("lastDate", p.lastDate);
        line("consecutiveDaysPlayed", p.consecutiveDaysPlayed);
        line("notMatchingColorTutoProc", Flag(p.tutoData.notMatchingColorTutoProc));
        foreach (var e in p.watchedIvs) line("watchedIvs", e.Key + "\t" + e.Value);
        line("soundActive", Flag(p.soundActive));
        line("firstNotifDisplayed", Flag(p.notifData.firstNotifDisplayed));
        return t.ToString();
    }

    static ProfileData FromText(string text) {
        var p = new ProfileData();
        foreach (var raw in text.Split('\n')) {
            if (raw.Length == 0) continue;
            var f = raw.Split('\t');
            switch (f[0]) {
                case "highScore": p.highScore = int.Parse(f[1]); break;
                case "gamePlayed": p.gamePlayed = int.Parse(f[1]); break;
                case "bubblesCollected": p.bubblesCollected = int.Parse(f[1]); break;
                case "ballStates": p.ballStates[int.Parse(f[1])] = (SKIN_STATE)int.Parse(f[2]); break;
                case "themeId": p.themeId = int.Parse(f[1]); break;
                case "ballId": p.ballId = int.Parse(f[1]); break;
                case "themeStates": p.themeStates[int.Parse(f[1])] = (SKIN_STATE)int.Parse(f[2]); break;
                case "achievedIds": p.achievedIds.Add(int.Parse(f[1])); break;
                case "hideCLUF": p.hideCLUF = f[1] == "1"; break;
                case "hideRate": p.hideRate = f[1] == "1"; break;
                case "rateLater": p.rateLater = int.Parse(f[1]); break;
                case "lastDate": p.lastDate = long.Parse(f[1]); break;
                case "consecutiveDaysPlayed": p.consecutiveDaysPlayed = int.Parse(f[1]); break;
                case "notMatchingColorTutoProc": p.tutoData.notMatchingColorTutoProc = f[1] == "1"; break;
                case "watchedIvs": p.watchedIvs[f[1]] = int.Parse(f[2]); break;
                case "soundActive": p.soundActive = f[1] == "1"; break;
                case "firstNotifDisplayed": p.notifData.firstNotifDisplayed = f[1] == "1"; break;
                default: throw new InvalidDataException("unknown line " + f[0]);
            }
        }
        return p;
    }

    static int Main(string[] args) {
        var utf8 = new UTF8Encoding(false);
        if (args.Length == 3 && args[0] == "read") {
            using (var stream = File.OpenRead(args[1])) {
                var profile = (ProfileData)new BinaryFormatter().Deserialize(stream);
                File.WriteAllText(args[2], ToText(profile), utf8);
            }
            return 0;
        }
        if (args.Length == 3 && args[0] == "write") {
            var profile = FromText(File.ReadAllText(args[1], utf8));
            using (var stream = File.Create(args[2])) new BinaryFormatter().Serialize(stream, profile);
            return 0;
        }
        Console.Error.WriteLine("usage: Hexfall.exe read <save> <text> | write <text> <save>");
        return 2;
    }
}
