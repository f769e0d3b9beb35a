// The settings' progress rows on the desktop, in the whole game scene: EXPORT writes exports/,
// IMPORT takes a file a player put there (never the game's own), only on a second tap, refuses a
// damaged one with nothing changed, and after an import the game starts again from its files.

#include <gtest/gtest.h>

#include <string>

#include "GameSceneFixture.h"
#include "app/scene/ProgressTransferUI.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/SettingsUI.h"

namespace hexfall::test {
namespace {

/// A scene whose bot has played a game, so that there is a progress to carry.
struct Played {
    explicit Played(std::uint32_t seed) : scene(1, seed) {
        scene.Play(20000);
        rows = scene.host->GetScene().FindObjectOfType<ProgressTransferUI>(true);
        // The rows work once the panel is open, as a player opens it.
        if (auto* panel = scene.host->GetScene().FindObjectOfType<SettingsUI>(true)) panel->Open();
        scene.host->RunFrame();
    }
    std::string Read(const std::string& path) {
        auto bytes = scene.platform.files.ReadFile(path);
        return bytes ? bytes.Value() : std::string();
    }
    std::string Note() const { return rows->note->GetText(); }
    GameSceneFixture scene;
    ProgressTransferUI* rows = nullptr;
};

TEST(ProgressRowsTest, ExportThenImportAFileAPlayerPutInTheExportsFolder) {
    // Another install's export (one game scene at a time: they share the publishing bridge).
    std::string carried, carriedProfile;
    {
        Played there(8);
        ASSERT_NE(there.rows, nullptr);
        there.rows->exportButton->Press();
        carried = there.Read("/data/exports/progress-1.hexfall-progress");
        carriedProfile = there.Read("/data/data.bin");
        ASSERT_FALSE(carried.empty()) << there.Note();
    }
    Played here(3);
    ASSERT_NE(here.rows, nullptr);
    int restarts = 0;
    here.rows->restart = [&] { ++restarts; };

    // Only the game's own files in exports/: nothing to import yet.
    here.rows->exportButton->Press();
    const std::string own = here.Read("/data/exports/progress-1.hexfall-progress");
    ASSERT_FALSE(own.empty()) << here.Note();
    here.rows->importButton->Press();
    EXPECT_NE(here.Note().find("put a .hexfall-progress file into"), std::string::npos) << here.Note();

    const std::string before = here.Read("/data/data.bin");
    ASSERT_NE(before, carriedProfile) << "two seeds, two progresses";

    // A damaged copy is refused and changes nothing.
    std::string damaged = carried;
    damaged[damaged.size() / 2] ^= 0x20;
    ASSERT_TRUE(here.scene.platform.files.WriteAtomic("/data/exports/phone.hexfall-progress", damaged));
    here.rows->importButton->Press();
    here.rows->importButton->Press();
    EXPECT_EQ(here.Note().rfind("Not imported:", 0), 0u) << here.Note();
    EXPECT_EQ(here.Read("/data/data.bin"), before);

    // The real file: the first tap only asks, the second imports.
    ASSERT_TRUE(here.scene.platform.files.WriteAtomic("/data/exports/phone.hexfall-progress", carried));
    here.rows->importButton->Press();
    EXPECT_NE(here.Note().find("Tap IMPORT again"), std::string::npos) << here.Note();
    EXPECT_EQ(here.Read("/data/data.bin"), before);
    here.rows->importButton->Press();
    EXPECT_EQ(here.Read("/data/data.bin"), carriedProfile) << here.Note();
    EXPECT_EQ(here.Read("/data/exports/before-import-1.hexfall-progress").empty(), false);
    EXPECT_EQ(restarts, 0) << "the note stays up a moment first";
    for (int i = 0; i < 200 && restarts == 0; ++i) here.scene.host->RunFrame();
    EXPECT_EQ(restarts, 1) << "the game starts again from the imported files";
}

}  // namespace
}  // namespace hexfall::test
