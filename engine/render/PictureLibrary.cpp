/*
 * Keeps pictures in a map by name and hands out copies; a failed lookup logs an error on each
 * call, with the name passed through PrintableText.
 */
#include "engine/render/PictureLibrary.h"

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"

namespace engine {

void PictureLibrary::Add(std::string name, Picture picture) {
    pictures.insert_or_assign(std::move(name), std::move(picture));
}

bool PictureLibrary::Contains(std::string_view name) const {
    return pictures.find(name) != pictures.end();
}

Picture PictureLibrary::Load(std::string_view name) const {
    if (auto it = pictures.find(name); it != pictures.end()) return it->second;
    Log::Error("missing picture \"{0}\"", PrintableText(name));
    return {};
}

}  // namespace engine
