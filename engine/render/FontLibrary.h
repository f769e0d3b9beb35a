#pragma once
// Module-private: the open fonts of a renderer, one per style and outline width, set to the
// pixel size each use asks for (a face opened for every size holds its own tables and glyph
// cache, about 200 KB each). Font files are mapped, not read, so only the parts in use take
// memory; a missing file falls back to
// another face (and to a synthesised bold), and when no font can be read at all text is skipped
// with one log line.

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/MappedFile.h"
#include "engine/render/TextStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render_detail {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Uses `path` for `style` from now on; fonts already open stay as they are.
    void SetFontFile(FontStyle style, std::string path);
    /// The font at `pixelSize`, or null when no font file can be read. Owned by the library; it
    /// keeps that size until the next Get of the same style and outline, and it may be closed
    /// by a later call once more than kMaxOpen fonts are open.
    TTF_Font* Get(FontStyle style, int pixelSize, int outline = 0);
    /// True when some face could be read.
    bool Available();

    static constexpr std::size_t kMaxOpen = 8;

private:
    struct Face {
        std::string path;
        std::shared_ptr<const MappedFile> file;
        bool tried = false;
        bool synthesizeBold = false;
    };
    struct Open {
        std::uint64_t key;
        TTF_Font* font;
        int pixelSize;
        std::shared_ptr<const MappedFile> file;  // kept while the font reads it
    };
    Face* Resolve(FontStyle style);
    bool Read(Face& face, const std::string& path);

    Face faces[2];
    std::list<Open> open;  // most recently used first
    std::unordered_map<std::uint64_t, std::list<Open>::iterator> byKey;
};

}  // namespace engine::render_detail
