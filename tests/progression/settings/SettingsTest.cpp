// The settings file: what is set comes back from the file at the next start, and a file that is
// not exactly a settings file of this format is set aside whole, the defaults used, nothing
// half applied.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "progression/settings/SettingsKeeper.h"

namespace hexfall {
namespace {

const std::filesystem::path FOLDER = "/home/player/.local/share/hexfall";
const std::filesystem::path FILE = FOLDER / "settings.json";

// The volumes 0.25 and 0 are exact in binary floating point, so a round trip through the file's
// text can be compared with plain equality. The server has a scheme, host and port but no path,
// the form that the damaged cases below depart from.
PlayerSettings Changed() {
    PlayerSettings s;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.0f;
    s.screenShake = false;
    s.shapeMarks = true;
    s.boosterSide = BoosterSide::RIGHT;
    s.language = "fr";
    s.onlineScores = false;
    s.server = "https://scores.example.org:8443";
    return s;
}

// Members are destroyed in reverse order, so the subscription goes before the host whose keeper it
// listens to, and the host goes before the file system and folder that were handed to that keeper
// by pointer.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : sink(std::make_shared<engine::MemorySink>()), scoped(sink) {}

    /// A new scene over the same disk, as at the next start; returns its keeper after Start.
    SettingsKeeper& Start() {
        // The previous host is destroyed here while files and folder live on in the fixture, so
        // settings can reach the next start through the disk alone. A keeper reference from an
        // earlier Start must not be used after this.
        host = std::make_unique<engine::Host>();
        host->GetScene().Build([&](engine::Scene& s) {
            keeper = &s.CreateObject("Settings").AddComponent<SettingsKeeper>();
            keeper->SetStorage(&files, &folder);
            // Storage, counter and subscription are all in place before the frame runs, so the
            // notification sent after reading is counted, and counting begins afresh at each
            // start.
            changes = 0;
            subscription = keeper->OnChanged.Subscribe([this](const PlayerSettings&) { ++changes; });
        });
        host->RunFrame();
        return *keeper;
    }

    engine::MemoryFileSystem files;
    engine::DataFolder folder{files, FOLDER};
    std::shared_ptr<engine::MemorySink> sink;
    engine::ScopedLogSink scoped;
    std::unique_ptr<engine::Host> host;
    SettingsKeeper* keeper = nullptr;
    engine::ScopedSubscription subscription;
    int changes = 0;
};

TEST_F(SettingsTest, ChangesAreSavedAndComeBackAtTheNextStart) {
    EXPECT_EQ(Start().Current(), PlayerSettings()) << "defaults on a first start";
    EXPECT_EQ(changes, 1) << "listeners hear the settings once they are read";
    EXPECT_FALSE(files.Exists(FILE)) << "nothing written before a change";
    keeper->Change(Changed());
    EXPECT_EQ(changes, 2);
    keeper->Change(Changed());
    EXPECT_EQ(changes, 2) << "the same settings again change nothing";
    EXPECT_EQ(Start().Current(), Changed());
}

// Members missing from a file of the same format take their defaults, whereas an unknown member
// gets the file refused (see UnknownMember). A new setting can therefore be added without a new
// format number.
TEST_F(SettingsTest, AFileFromBeforeOnlineScoresReadsWithTheirDefaults) {
    ASSERT_TRUE(folder.Ensure());
    ASSERT_TRUE(files.WriteAtomic(
        FILE, R"({"format": 1, "musicVolume": 0.5, "effectsVolume": 1, "screenShake": true,
                  "shapeMarks": false, "boosterSide": "left", "language": ""})"));
    const PlayerSettings read = Start().Current();
    EXPECT_EQ(read.musicVolume, 0.5f);
    EXPECT_TRUE(read.onlineScores);
    EXPECT_EQ(read.server, "");
    EXPECT_TRUE(files.Exists(FILE)) << "not set aside";
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. PrintTo makes failures show that name instead of the raw bytes.
struct DamagedCase {
    const char* name;
    std::string text;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {
};

TEST_P(DamagedSettingsTest, IsSetAsideAndTheDefaultsAreUsed) {
    ASSERT_TRUE(folder.Ensure());
    ASSERT_TRUE(files.WriteAtomic(FILE, GetParam().text));
    // Several cases carry valid non-default values, such as screenShake false, beside the damaged
    // one. Comparing the whole struct catches any of those slipping through.
    EXPECT_EQ(Start().Current(), PlayerSettings());
    EXPECT_FALSE(files.Exists(FILE));
    EXPECT_TRUE(files.Exists(FOLDER / "settings.json.corrupt-1")) << "kept aside, not deleted";
    EXPECT_TRUE(sink->Contains("set aside as"));
}

std::string WithMember(const std::string& member, const std::string& value) {
    std::string text = Changed().Encode();
    const std::size_t at = text.find("\"" + member + "\"");
    const std::size_t colon = text.find(':', at);
    // The old value ends at the first comma or line break, so this suits values without a comma.
    // The + 2 below keeps the colon and the one space that Encode puts after it.
    const std::size_t end = text.find_first_of(",\n", colon);
    return text.substr(0, colon + 2) + value + text.substr(end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsTest,
    ::testing::Values(DamagedCase{"NotJson", "{\"format\": 1, "},
                      DamagedCase{"Truncated", Changed().Encode().substr(0, 40)},
                      DamagedCase{"VolumeAboveOne", WithMember("musicVolume", "1.5")},
                      DamagedCase{"NegativeVolume", WithMember("effectsVolume", "-0.1")},
                      DamagedCase{"VolumeAsText", WithMember("musicVolume", "\"loud\"")},
                      DamagedCase{"ShakeAsNumber", WithMember("screenShake", "1")},
                      DamagedCase{"UnknownSide", WithMember("boosterSide", "\"up\"")},
                      DamagedCase{"LanguageNotACode", WithMember("language", "\"../../x\"")},
                      DamagedCase{"OtherFormat", WithMember("format", "2")},
                      DamagedCase{"OnlineAsText", WithMember("onlineScores", "\"yes\"")},
                      DamagedCase{"ServerWithAPath",
                                  WithMember("server", "\"http://host/elsewhere?x=1\"")},
                      DamagedCase{"ServerOfAnotherScheme", WithMember("server", "\"file:///etc\"")},
                      DamagedCase{"UnknownMember", "{\"format\":1,\"cheat\":true}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall
