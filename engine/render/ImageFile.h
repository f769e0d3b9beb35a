#pragma once
// Reading and writing picture files through SDL_image: content PNGs in, screenshots out. A file
// that is missing or broken gives an error message, never a crash.

#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Picture.h"

namespace engine {

/// Any format SDL_image reads (PNG for our content). On failure returns nothing and, when
/// `error` is given, says why with the path in the message.
std::optional<Image> LoadImageFile(const std::string& path, std::string* error = nullptr);
/// Writes `image` as a PNG; false (with the reason in `error`) when it cannot.
bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);
/// A content picture named after its path; an empty picture and a log line when it cannot load.
Picture LoadPicture(const std::string& path);

}  // namespace engine
