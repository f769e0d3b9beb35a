/*
 * Keeps leaderboards, achievements and daily results in memory and turns them into one JSON text
 * and back. Load fills content from the file, or from the previous copy when the file is missing
 * or damaged; the adding and reporting methods then change memory only, and nothing reaches the
 * disk until Save. Serialize closes the text with a checksum that Parse verifies. Parse builds new
 * maps and hands them to content only once the whole text has been accepted, and Load relies on
 * that when it tries one copy after another.
 */
#include "services/social/GameServicesStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets/JsonDepth.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Date.h"
#include "engine/platform/FileSystem.h"

namespace hexfall {

namespace {

// 3: a checksum of the rest. 2: a leaderboard maps players to their best (read unchecked).
// 1 listed attempts; all were the local player's.
constexpr int FORMAT = 3;
// Parse still reads both older formats, but Serialize writes only FORMAT, so an old store is
// converted by its next save.
constexpr int FORMAT_UNCHECKED = 2;
constexpr int FORMAT_ATTEMPT_LISTS = 1;

// FNV-1a over the compact text of everything but the checksum: enough to tell a damaged file
// (one that still parses) from a whole one.
std::string ChecksumOf(const nlohmann::json& root) {
    // The sum is taken over the compact dump, whose object keys are sorted, so indentation and key
    // order in the file don't affect it. The multiplication wraps at 64 bits, as FNV-1a intends.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : root.dump()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Padded to 16 hex digits, so 255 would read "00000000000000ff".
    return fmt::format("{0:016x}", h);
}

using nlohmann::json;

engine::Status Invalid(const std::string& what) {
    return engine::Status::Failure(what);
}

}  // namespace

GameServicesStore::GameServicesStore(engine::FileSystem& files, engine::DataFolder& folder)
    : file(files, folder, FILE_NAME, "game services", MAX_FILE_BYTES, true) {}

GameServicesStore::LoadResult GameServicesStore::Load() {
    LoadResult result;
    // Starts from nothing, so a missing file with no usable previous copy leaves an empty store.
    content = Content();
    file.DiscardInterruptedWrite();
    engine::BoundedRead read = file.Read();
    if (read.failure == engine::ReadFailure::MISSING) {
        // A save cut off between its two renames leaves only the previous copy.
        engine::BoundedRead previous = file.ReadPrevious();
        // A previous copy that fails to parse leaves content empty, and the result is a new store.
        // Nothing is written on this path; the main file comes back with the next Save.
        result.outcome =
            previous && Parse(previous.bytes) ? LoadOutcome::LOADED : LoadOutcome::NEW_STORE;
        return result;
    }
    // A failed read and a failed parse become one status here; read.failure tells them apart again
    // below.
    engine::Status parsed = read ? Parse(read.bytes) : engine::Status::Failure(read.error);
    if (parsed) {
        result.outcome = LoadOutcome::LOADED;
        return result;
    }

    // Holds unless the previous copy can be used, which turns it into RESTORED further down.
    result.outcome = LoadOutcome::REPLACED;
    result.error = parsed.Error();
    engine::Log::Error("game services: cannot read {0}: {1}", FullPath().string(),
                       engine::PrintableText(result.error, 300));
    // Only a file shown damaged is set aside; one that could not be read stays as it is.
    if (read.failure == engine::ReadFailure::DENIED ||
        read.failure == engine::ReadFailure::IO_ERROR) {
        // content is empty at this point. Without the block, a later Save would write that
        // emptiness over a store that may be whole.
        file.BlockSaves("the store could not be read; it stays as it is");
        return result;
    }
    // Has to come before the Save below, which writes a new file under the same name.
    result.keptAs = file.KeepAside(FullPath());
    engine::BoundedRead previous = file.ReadPrevious();
    if (previous && Parse(previous.bytes)) {
        result.outcome = LoadOutcome::RESTORED;
        engine::Log::Warning("game services: restored the previous copy {0}",
                             file.PreviousPath().string());
    } else {
        content = Content();
    }
    // Puts a readable file back at once. If that fails it is only logged, and the content in
    // memory stays in use.
    if (engine::Status saved = Save(); !saved)
        engine::Log::Error("game services: cannot write a fresh store: {0}", saved.Error());
    return result;
}

engine::Status GameServicesStore::Save() {
    return file.Save(Serialize());
}

namespace {

/// Drops the lowest players beyond the board's size (the later name of a tie goes first).
void TrimBoard(std::map<std::string, std::int64_t>& board) {
    // AddScore brings at most one player too many, but a board read from a file may need several
    // passes.
    while (board.size() > GameServicesStore::MAX_SCORES) {
        auto lowest = board.begin();
        // Names come in sorted order and <= moves on at a tie: with Ann 5, Bob 5 and Cid 9, Bob is
        // the one dropped.
        for (auto it = board.begin(); it != board.end(); ++it)
            if (it->second <= lowest->second) lowest = it;
        board.erase(lowest);
    }
}

/// "YYYY-MM-DD" of a real date.
bool IsDailyDate(const std::string& text) {
    return engine::Date::Parse(text).has_value();
}

}  // namespace

// Creates the board on its first score and keeps one best per player: 5 followed by 3 stays 5. On
// a full board a new player with the lowest score is dropped again by the trim.
void GameServicesStore::AddScore(const std::string& leaderboardId, const std::string& player,
                                 std::int64_t score) {
    std::map<std::string, std::int64_t>& board = content.leaderboards[leaderboardId];
    auto [entry, added] = board.try_emplace(player, score);
    if (!added) entry->second = std::max(entry->second, score);
    TrimBoard(board);
}

// The first game of a date sets its wave for good, and later ones count as practice: waves 12, 15
// and 9 leave wave at 12, add two practice games and make the practice best 15. The date must be a
// real "YYYY-MM-DD" and the wave not negative, since Parse refuses a file with anything else. That
// form also sorts by time, so trimming from the front drops the oldest dates.
bool GameServicesStore::AddDaily(const std::string& date, std::int64_t wave) {
    auto [entry, added] = content.dailies.try_emplace(date);
    if (added) {
        entry->second.wave = wave;
    } else {
        entry->second.practiceGames += 1;
        entry->second.practiceBest = std::max(entry->second.practiceBest, wave);
    }
    while (content.dailies.size() > MAX_DAILIES) content.dailies.erase(content.dailies.begin());
    return added;
}

// The pointer leads into the map: it holds until AddDaily trims that date away or Load replaces
// the content.
const GameServicesStore::DailyResult* GameServicesStore::Daily(const std::string& date) const {
    auto found = content.dailies.find(date);
    return found == content.dailies.end() ? nullptr : &found->second;
}

std::vector<std::int64_t> GameServicesStore::Scores(const std::string& leaderboardId) const {
    std::vector<std::int64_t> scores;
    // A plain lookup, not the index operator, so asking about an unknown board doesn't create it.
    auto found = content.leaderboards.find(leaderboardId);
    if (found == content.leaderboards.end()) return scores;
    for (const auto& [player, best] : found->second) scores.push_back(best);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    return scores;
}

void GameServicesStore::ReportProgress(const std::string& achievementId, double percent) {
    // Clamping would let NaN through, and JSON has no way to write it: it would be saved as null,
    // which Parse rejects.
    if (std::isnan(percent)) percent = 0.0;
    percent = std::clamp(percent, 0.0, COMPLETE);
    AchievementState& state = content.achievements[achievementId];
    // Progress doesn't go back: 60 followed by 40 stays 60. Likewise, unlocked is set here but not
    // cleared.
    state.progress = std::max(state.progress, percent);
    if (state.progress >= COMPLETE) state.unlocked = true;
}

GameServicesStore::AchievementState GameServicesStore::Achievement(
    const std::string& achievementId) const {
    auto found = content.achievements.find(achievementId);
    return found == content.achievements.end() ? AchievementState() : found->second;
}

std::string GameServicesStore::Serialize() const {
    json root = json::object();
    root["format"] = FORMAT;
    json boards = json::object();
    for (const auto& [id, scores] : content.leaderboards) boards[id] = scores;
    root["leaderboards"] = std::move(boards);
    json unlocks = json::object();
    for (const auto& [id, state] : content.achievements)
        unlocks[id] = {{"progress", state.progress}, {"unlocked", state.unlocked}};
    root["achievements"] = std::move(unlocks);
    json dailies = json::object();
    for (const auto& [date, result] : content.dailies)
        dailies[date] = {{"wave", result.wave},
                         {"practiceGames", result.practiceGames},
                         {"practiceBest", result.practiceBest}};
    root["dailies"] = std::move(dailies);
    // The right side is evaluated before the key is created, so the sum covers everything but
    // itself. It has to stay the last entry: anything added to root afterwards would make Parse
    // report a mismatch.
    root["checksum"] = ChecksumOf(root);
    return root.dump(2) + "\n";
}

// On failure content is left as it was. A section that is absent counts as empty, so success
// replaces all three maps.
engine::Status GameServicesStore::Parse(const std::string& text) {
    // Checked on the raw text, before a tree exists, because dumping a tree for the checksum
    // recurses once per level.
    if (auto deep = engine::FindJsonTooDeep(text))
        return Invalid(fmt::format("nested deeper than {0} levels at byte {1}",
                                   engine::MAX_JSON_DEPTH, *deep));
    // With exceptions turned off, bad input gives a discarded value, which the next line tests.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Invalid("not valid JSON");
    if (!root.is_object()) return Invalid("the top level is not an object");
    // The integer test comes first, so a format written as 3.0 is refused although it equals 3.
    if (!root.contains("format") || !root["format"].is_number_integer() ||
        (root["format"] != FORMAT && root["format"] != FORMAT_UNCHECKED &&
         root["format"] != FORMAT_ATTEMPT_LISTS))
        return Invalid(fmt::format("unknown format (expected \"format\": {0})", FORMAT));
    if (root["format"] == FORMAT) {
        if (!root.contains("checksum") || !root["checksum"].is_string())
            return Invalid("no checksum");
        const std::string checksum = root["checksum"].get<std::string>();
        // The sum was taken before this key existed, so the key has to go before the sum is taken
        // again.
        root.erase("checksum");
        if (checksum != ChecksumOf(root))
            return Invalid("the checksum does not match: the file was changed after it was saved");
    }
    const bool attemptLists = root["format"] == FORMAT_ATTEMPT_LISTS;

    std::map<std::string, std::map<std::string, std::int64_t>> newBoards;
    if (root.contains("leaderboards")) {
        const json& boards = root["leaderboards"];
        if (!boards.is_object()) return Invalid("\"leaderboards\" is not an object");
        for (const auto& [id, scores] : boards.items()) {
            std::map<std::string, std::int64_t>& kept = newBoards[id];
            if (attemptLists) {
                if (!scores.is_array())
                    return Invalid(fmt::format("leaderboard \"{0}\" is not a list", id));
                for (const json& score : scores) {
                    if (!score.is_number_integer())
                        return Invalid(fmt::format("leaderboard \"{0}\" holds a non-integer", id));
                    // The attempts shrink to one entry for the local player: 4, 9 and 7 leave 9.
                    auto [entry, added] = kept.try_emplace(LOCAL_PLAYER, score.get<std::int64_t>());
                    if (!added) entry->second = std::max(entry->second, score.get<std::int64_t>());
                }
                continue;
            }
            if (!scores.is_object())
                return Invalid(fmt::format("leaderboard \"{0}\" is not an object", id));
            for (const auto& [player, score] : scores.items()) {
                if (!score.is_number_integer())
                    return Invalid(fmt::format("leaderboard \"{0}\" holds a non-integer", id));
                kept[player] = score.get<std::int64_t>();
            }
            // Applies AddScore's size limit to boards from a file. Attempt lists skip it, as they
            // yield at most one player.
            TrimBoard(kept);
        }
    }

    std::map<std::string, AchievementState> newAchievements;
    if (root.contains("achievements")) {
        const json& unlocks = root["achievements"];
        if (!unlocks.is_object()) return Invalid("\"achievements\" is not an object");
        for (const auto& [id, entry] : unlocks.items()) {
            if (!entry.is_object() || !entry.contains("progress") || !entry["progress"].is_number())
                return Invalid(fmt::format("achievement \"{0}\" has no progress", id));
            double progress = entry["progress"].get<double>();
            // Unlike ReportProgress, which clamps, a value out of range here is taken as damage
            // and fails the whole file.
            if (!std::isfinite(progress) || progress < 0.0 || progress > COMPLETE)
                return Invalid(fmt::format("achievement \"{0}\" has progress {1}", id, progress));
            AchievementState state;
            state.progress = progress;
            // Unlocking follows from the progress; the stored flag is only for people reading
            // the file.
            state.unlocked = progress >= COMPLETE;
            newAchievements[id] = state;
        }
    }

    // Files from before the daily challenge have no dailies.
    std::map<std::string, DailyResult> newDailies;
    if (root.contains("dailies")) {
        const json& dailies = root["dailies"];
        if (!dailies.is_object()) return Invalid("\"dailies\" is not an object");
        for (const auto& [date, entry] : dailies.items()) {
            if (!IsDailyDate(date))
                return Invalid(
                    fmt::format("daily \"{0}\" is not a date", engine::PrintableText(date)));
            DailyResult result;
            // All three numbers are required, whole and not negative. Each key is paired with the
            // address of the field it fills.
            for (auto [key, value] : {std::pair{"wave", &result.wave},
                                      std::pair{"practiceGames", &result.practiceGames},
                                      std::pair{"practiceBest", &result.practiceBest}}) {
                if (!entry.is_object() || !entry.contains(key) || !entry[key].is_number_integer() ||
                    entry[key].get<std::int64_t>() < 0)
                    return Invalid(fmt::format("daily \"{0}\" has no {1}", date, key));
                *value = entry[key].get<std::int64_t>();
            }
            newDailies[date] = result;
        }
        while (newDailies.size() > MAX_DAILIES) newDailies.erase(newDailies.begin());
    }

    // Every check has passed by now, so the three maps change together and content can't end up
    // half old and half new.
    content.leaderboards = std::move(newBoards);
    content.achievements = std::move(newAchievements);
    content.dailies = std::move(newDailies);
    return engine::Status::Ok();
}

}  // namespace hexfall
