#include "app/scenekit/ContentVersion.h"

#include <sha2.h>

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/assets/Assets.h"

namespace hexfall {

namespace {

// The folders the game loads content from; the listing of a folder names its files only.
constexpr std::string_view CONTENT_FOLDERS[] = {"",         "Achievements", "Animations", "Balls",
                                                "Services", "Themes",       "Tuning"};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void AddFolder(engine::Assets& assets, std::string_view folder, SHA2_CTX& context) {
    auto names = assets.ListFolder(folder);
    if (!names) return;
    for (const std::string& name : names.Value()) {
        if (!EndsWith(name, ".json")) continue;
        const std::string path = folder.empty() ? name : fmt::format("{0}/{1}", folder, name);
        auto text = assets.LoadText(path);
        if (!text) continue;
        // Name and length first, so moving bytes from one file to the next changes the value.
        const std::string head = fmt::format("{0}\n{1}\n", path, text.Value().size());
        SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
        SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(text.Value().data()),
                     text.Value().size());
    }
}

}  // namespace

std::string ContentVersion(engine::Assets& assets) {
    SHA2_CTX context;
    SHA256Init(&context);
    for (std::string_view folder : CONTENT_FOLDERS) AddFolder(assets, folder, context);
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256Final(digest.data(), &context);
    std::string text;
    for (std::size_t i = 0; i < 8; ++i) text += fmt::format("{0:02x}", digest[i]);
    return text;
}

}  // namespace hexfall
