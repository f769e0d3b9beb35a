/*
 * Reads the player key from its file, or makes one and saves it before handing it out.
 * LoadOrCreate first clears up any interrupted write, then returns a well-formed key unchanged. A
 * file that is unreadable or malformed is moved aside and a fresh key takes its place. A key that
 * could not be saved is never returned, since the next start would make a different one.
 */
#include "engine/platform/PlayerKey.h"

#include <algorithm>
#include <random>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/GuardedFile.h"

namespace engine {

namespace {
// The key and a final newline; anything longer is not one of ours.
constexpr std::size_t MAX_BYTES = PlayerKey::LENGTH + 1;

std::string NewKey() {
    // The system's source, never the game's generator: making a key must not change a run.
    std::random_device source;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string key;
    key.reserve(PlayerKey::LENGTH);
    while (key.size() < PlayerKey::LENGTH) {
        // Each draw supplies 32 bits, used four at a time from the low end: 8 digits a draw, so 64
        // digits take 8 draws.
        std::uint32_t bits = source();
        for (int i = 0; i < 8 && key.size() < PlayerKey::LENGTH; ++i, bits >>= 4)
            key.push_back(DIGITS[bits & 15u]);
    }
    return key;
}
}  // namespace

// Uppercase digits are refused too, because NewKey writes lowercase only.
bool PlayerKey::IsWellFormed(const std::string& text) {
    return text.size() == LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Result<std::string> PlayerKey::LoadOrCreate(FileSystem& files, DataFolder& folder) {
    GuardedFile file(files, folder, FILE_NAME, "player key", MAX_BYTES, false);
    file.DiscardInterruptedWrite();
    if (files.Exists(file.Path())) {
        BoundedRead read = file.Read();
        std::string text = read ? read.bytes : std::string();
        // Just one newline is dropped, the one Save is given below; a second one makes the length
        // wrong and the file counts as damaged.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (read && IsWellFormed(text)) return Result<std::string>::Ok(text);
        // The reason only: the content may be a key.
        Log::Warning("player key: {0} is not a key{1}", file.Path().string(),
                     read ? std::string() : ": " + read.error);
        // Must succeed before the new key is written to the same path, or the old content would be
        // lost.
        if (file.KeepAside(file.Path()).empty())
            return Result<std::string>::Failure("the damaged player key cannot be set aside");
    }
    std::string key = NewKey();
    if (Status saved = file.Save(key + "\n"); !saved)
        return Result<std::string>::Failure("cannot write the player key: " + saved.Error());
    Log::Debug("player key: made a new one in {0}", file.Path().string());
    return Result<std::string>::Ok(std::move(key));
}

}  // namespace engine
