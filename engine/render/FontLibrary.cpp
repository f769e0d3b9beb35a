/*
 * Finds a readable font file for each style and keeps a limited set of opened fonts for reuse. Get
 * looks for an open font by style and outline, and otherwise has Resolve supply the file, opens
 * the font from memory and puts it at the front of the list. The list runs from most to least
 * recently used, and byKey points into it, so both must change together. Files are read on first
 * need, not at construction.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/core.h>

#include "engine/render/RenderLog.h"

namespace engine::render_detail {

namespace {
const char* const kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Tried in order when the configured face cannot be read.
const char* const kFallbacks[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};
}  // namespace

FontLibrary::FontLibrary() {
    faces[0].path = kDefaultRegular;
    faces[1].path = kDefaultBold;
}

FontLibrary::~FontLibrary() {
    for (Open& o : open) TTF_CloseFont(o.font);
}

void FontLibrary::SetFontFile(FontStyle style, std::string path) {
    Face& face = faces[style == FontStyle::Bold ? 1 : 0];
    // Resetting the whole face also clears its tried and synthesizeBold flags, so the next Resolve
    // reads the new path.
    face = Face{};
    face.path = std::move(path);
}

bool FontLibrary::Read(Face& face, const std::string& path) {
    face.file = MappedFile::Open(path, 12);
    return face.file != nullptr;
}

FontLibrary::Face* FontLibrary::Resolve(FontStyle style) {
    Face& face = faces[style == FontStyle::Bold ? 1 : 0];
    if (!face.tried) {
        // Set before reading, so a failure is not retried for each label.
        face.tried = true;
        if (!Read(face, face.path)) {
            LogLine(fmt::format("font \"{}\" cannot be read; using a fallback face", face.path));
            if (style == FontStyle::Bold) {
                // Bold prefers the regular face's file, thickened by the font library, over an
                // unrelated fallback. The recursion ends there, because the regular style does not
                // enter this branch.
                Face* regular = Resolve(FontStyle::Regular);
                if (regular && regular->file) {
                    face.file = regular->file;
                    face.synthesizeBold = true;
                }
            }
            for (const char* path : kFallbacks) {
                if (face.file) break;
                // The fallback files are of regular weight, so bold has to be synthesized from
                // them.
                if (Read(face, path)) face.synthesizeBold = style == FontStyle::Bold;
            }
            if (!face.file) LogOnce("no-font", "no font file can be read: labels are not drawn");
        }
    }
    return face.file ? &face : nullptr;
}

bool FontLibrary::Available() {
    return Resolve(FontStyle::Regular) != nullptr;
}

// The returned font stays owned here. A later call may resize it, for the same style and outline,
// or close it to make room, so it should be used before the next Get.
TTF_Font* FontLibrary::Get(FontStyle style, int pixelSize, int outline) {
    // Bit 20 is the style and the bits below it the outline: bold with outline 3 gives 1048576 + 3
    // = 1048579. Size is left out, so one open font serves all sizes by being resized.
    std::uint64_t key = (static_cast<std::uint64_t>(style == FontStyle::Bold) << 20) |
                        static_cast<std::uint64_t>(outline & 0xfffff);
    auto it = byKey.find(key);
    if (it != byKey.end()) {
        // splice moves the node without invalidating the iterator stored in byKey.
        open.splice(open.begin(), open, it->second);
        Open& o = *it->second;
        if (o.pixelSize != pixelSize) {
            if (TTF_SetFontSize(o.font, pixelSize) != 0) {
                LogOnce(fmt::format("font-size:{}", pixelSize),
                        fmt::format("a font cannot be set to {} pixels: {}", pixelSize,
                                    TTF_GetError()));
                return nullptr;
            }
            o.pixelSize = pixelSize;
        }
        return o.font;
    }
    Face* face = Resolve(style);
    if (!face) return nullptr;
    // The memory is not copied and the font goes on reading from it, which is why the list entry
    // keeps face->file beside the font.
    SDL_RWops* rw = SDL_RWFromConstMem(face->file->Data(), static_cast<int>(face->file->Size()));
    // The 1 makes SDL_ttf close rw itself, even when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        LogOnce(fmt::format("font-open:{}", face->path),
                fmt::format("font \"{}\" cannot be opened: {}", face->path, TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (face->synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open.push_front({key, font, pixelSize, face->file});
    byKey[key] = open.begin();
    while (open.size() > kMaxOpen) {
        // The key is read and the font closed before pop_back destroys the entry that holds them
        // and the file.
        byKey.erase(open.back().key);
        TTF_CloseFont(open.back().font);
        open.pop_back();
    }
    return font;
}

}  // namespace engine::render_detail
