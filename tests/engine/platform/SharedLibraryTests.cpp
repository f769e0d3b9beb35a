/*
 * Loads a small plugin built for these tests and checks symbol lookup, ownership and error texts.
 * The plugin must lie beside the test executable, since it is loaded by bare name from there. The
 * remaining tests cover names that are not found and names refused before any search.
 */
#include <gtest/gtest.h>

#include "engine/platform/ExecutablePath.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

TEST(SharedLibraryTest, LoadsByNameFromBesideTheExecutableAndFindsSymbols) {
    Result<SharedLibrary> loaded = SharedLibrary::Load("HexfallTestPlugin");
    ASSERT_TRUE(loaded) << loaded.Error();
    SharedLibrary library = std::move(loaded).Value();
    EXPECT_EQ(library.Location(), (ExecutableFolder() / "libHexfallTestPlugin.so").string());

    // The function pointer and the counter's address point into the loaded library, so both are
    // used before it is closed.
    Result<int (*)(int)> twice = library.Function<int(int)>("hexfall_test_twice");
    ASSERT_TRUE(twice) << twice.Error();
    EXPECT_EQ(twice.Value()(21), 42);
    Result<void*> counter = library.Symbol("hexfall_test_counter");
    ASSERT_TRUE(counter);
    EXPECT_EQ(*static_cast<int*>(counter.Value()), 7);

    Result<void*> missing = library.Symbol("hexfall_no_such_symbol");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("hexfall_no_such_symbol"), std::string::npos);

    SharedLibrary moved = std::move(library);
    // Moving hands over the handle and leaves the source unloaded, so just one object closes the
    // library.
    EXPECT_FALSE(library.IsLoaded());  // NOLINT(bugprone-use-after-move): checking the move
    EXPECT_TRUE(moved.IsLoaded());
    moved.Close();
    // After Close() a lookup reports failure instead of using the old handle.
    EXPECT_FALSE(moved.Symbol("hexfall_test_twice"));
}

TEST(SharedLibraryTest, MissingLibraryErrorListsEveryPlaceTried) {
    // Extra folders add to the executable's own folder and do not replace it, so both must appear
    // in the error.
    Result<SharedLibrary> loaded = SharedLibrary::Load("HexfallAbsent", {"/nonexistent/plugins"});
    ASSERT_FALSE(loaded);
    const std::string& error = loaded.Error();
    EXPECT_NE(error.find("libHexfallAbsent.so"), std::string::npos) << error;
    EXPECT_NE(error.find(ExecutableFolder().string()), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/plugins"), std::string::npos) << error;
}

TEST(SharedLibraryTest, NamesThatAreNotPlainAreRefusedBeforeAnyLookup) {
    for (const char* name :
         {"", "../HexfallTestPlugin", "/usr/lib/libc", "a/b", ".hidden", "-rf", "with space"}) {
        Result<SharedLibrary> loaded = SharedLibrary::Load(name);
        ASSERT_FALSE(loaded) << name;
        EXPECT_NE(loaded.Error().find("not a plain library name"), std::string::npos) << name;
    }
    EXPECT_EQ(SharedLibrary::FileNameFor("DizzyLib"), "libDizzyLib.so");
}

}  // namespace
}  // namespace engine
