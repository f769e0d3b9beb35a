// Writes the replay fuzzer's seed corpus: replays of several shapes, encoded by our writer, as
// whole files and as bare bodies (the fuzzer reads every input both ways).
// Usage: hexfall_replay_fuzz_seeds <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay/ReplayFile.h"

using namespace hexfall;

namespace {

// Writes one replay twice: whole under `name`, and as a bare body under `name` with ".body" added.
void Put(const std::filesystem::path& folder, const std::string& name, const Replay& replay) {
    // Header: "HXRP", version, length; the SHA-256 digest closes the file.
    constexpr std::size_t HEADER = 12, DIGEST = 32;
    const std::string bytes = replay.Encode();
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
    // The body is what remains between the header and the digest: a file of 100 bytes gives the 56
    // bytes from offset 12. HEADER and DIGEST must follow the format, or the body seeds are cut in
    // the wrong place without an error.
    std::ofstream(folder / (name + ".body"), std::ios::binary | std::ios::trunc)
        << bytes.substr(HEADER, bytes.size() - HEADER - DIGEST);
}

Replay OneGame(long frames) {
    Replay r;
    r.seed = 7;
    r.contentVersion = "0123456789abcdef";
    r.frames = frames;
    // One run of steps covers the whole game. In the replays built here the second numbers of
    // `steps` add up to `frames`.
    r.steps = {{0, static_cast<std::uint32_t>(frames)}};
    r.games = {{frames, 2, 5}};
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Put(folder, "minimal.replay", OneGame(1));

    using T = engine::InputEventType;
    Replay full = OneGame(600);
    full.flags = Replay::HEADLESS | Replay::CONSOLE | Replay::CONSOLE_SCRIPT;
    // The length 9 is given because the data starts with a zero byte: read as a plain C string it
    // would be empty.
    full.dataFiles = {{"data.bin", std::string("\0\1profile", 9)}, {"game_services.json", "{}"}};
    full.clockReadings = {1735000000, 1735000060};
    // 300 + 200 + 100 = 600, the frame count given to OneGame; the last game below ends at 600
    // too.
    full.steps = {{0, 300}, {1667, 200}, {1700, 100}};
    full.input = {{1, engine::InputEvent::Pointer(T::PointerDown, 0, {270, 120})},
                  {2, engine::InputEvent::Pointer(T::PointerMove, 0, {280, 400})},
                  {5, engine::InputEvent::Pointer(T::PointerUp, 0, {280, 400})},
                  {6, engine::InputEvent::Pointer(T::Hover, 0, {1, 2})},
                  {7, engine::InputEvent::ForKey(T::KeyDown, engine::Key::BackQuote)},
                  {8, engine::InputEvent::ForText("booster_fill")},
                  {9, engine::InputEvent::Of(T::FocusLost)},
                  {9, engine::InputEvent::Of(T::Quit)}};
    full.consoleLines = {{10, "wait 5"}, {16, "booster_fill"}};
    full.presses = {{3, 12}};
    full.networkReadings = {1, 0};
    full.adAnswers = {{1, AdAnswer::Kind::READY, "", 0, 0},
                      {4, AdAnswer::Kind::AVAILABILITY, "continue_iv", 2, 0},
                      {5, AdAnswer::Kind::WILL_NOT_DISPLAY, "continue_interstitial", 1, 2}};
    full.turns = {{100, 1, 2, 0x0123456789abcdefull}, {400, 1, 3, 42}};
    full.games = {{450, 3, 20}, {600, 1, 0}};
    Put(folder, "full.replay", full);

    Replay window = OneGame(50);
    window.flags = 0;
    window.steps = {};
    // The first number cycles from 1660 to 1668, so no two neighbours are equal and the fifty
    // steps cannot be joined into longer runs.
    for (std::uint32_t i = 0; i < 50; ++i) window.steps.push_back({1660 + i % 9, 1});
    Put(folder, "window.replay", window);
    return 0;
}
