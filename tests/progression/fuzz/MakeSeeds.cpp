// Writes the fuzzer's seed corpus: profiles of several sizes and shapes, encoded by our writer.
// Usage: game_progression_fuzz_seeds <folder>

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progression/ProfileSerializer.h"
#include "progression/nrbf/Writer.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;

namespace {

// Replaces a file of the same name, so running the tool again refreshes the seeds. Binary mode
// keeps newline bytes from being translated on Windows.
void Put(const std::filesystem::path& folder, const std::string& name,
         const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Creates missing parent folders too, and accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    const ProfileSerializer serializer;
    Put(folder, "default.bin", serializer.Serialize(ProfileData()));
    // Gives full-1.bin, full-4.bin and full-20.bin, with n passed for both sizes of the profile.
    for (int n : {1, 4, 20}) {
        Put(folder, fmt::format("full-{}.bin", n), serializer.Serialize(FullProfile(n, n)));
    }
    // The same kind of data under a different library name, so the corpus also varies that string.
    Put(folder, "other-library.bin",
        ProfileSerializer("Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
            .Serialize(FullProfile(3, 2)));

    // The graph is edited before encoding to get a shape the plain profiles above do not ask for:
    // root members that refer to objects become null, while the other members keep their values.
    nrbf::Graph nulls = serializer.ToGraph(FullProfile(2, 2));
    for (nrbf::Member& m : nulls.Root()->AsRecord()->members) {
        if (m.value.kind == nrbf::Value::Kind::Object) m.value = nrbf::Value::Null();
    }
    Put(folder, "null-members.bin", nrbf::Writer().Write(nulls));
    return 0;
}
