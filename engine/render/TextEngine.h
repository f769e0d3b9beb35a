#pragma once
// Module-private: turns label text into textured runs. Layouts (lines, runs and their pixel
// positions) and the white textures of runs are kept in two LRU caches keyed by text, pixel size
// and style, so a label that stays the same costs two lookups per run and no rasterising.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render_detail {

struct LayoutRun {
    std::string text;
    std::optional<engine::Color> color;
    bool bold = false;
    int line = 0;
    float x = 0.0f;  ///< from the left of its line, pixels
    int width = 0;
};

struct TextLayout {
    std::vector<LayoutRun> runs;
    std::vector<float> lineWidths;
    int lineHeight = 0;  ///< distance between baselines
    int fontHeight = 0;  ///< height of one line's glyph box
    float width = 0.0f;
    float height = 0.0f;
};

struct RunTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

struct LayoutRequest {
    std::string_view text;
    int pixelSize = 0;
    FontStyle style = FontStyle::Regular;
    bool richText = true;
    int maxWidth = 0;  ///< pixels; 0 never wraps
    float lineSpacing = 1.0f;
};

class TextEngine {
public:
    explicit TextEngine(SDL_Renderer* renderer);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    FontLibrary& Fonts() { return fonts; }
    /// Null when no font is available.
    const TextLayout* Layout(const LayoutRequest& request);
    /// White texture of one run, with an outline of `outline` pixels when that is > 0. Null
    /// when the run cannot be drawn (no font, empty, or too large).
    const RunTexture* Run(std::string_view text, bool bold, int pixelSize, int outline);

    /// Entries used in the current frame are never evicted, so textures queued for drawing stay.
    void BeginFrame() { ++frame; }
    /// Drops every cached texture and layout; call only with nothing queued for drawing.
    void Clear();

    std::size_t LayoutCount() const { return layouts.size(); }
    std::size_t RunCount() const { return runs.size(); }
    std::size_t RunBytes() const { return runBytes; }
    std::uint64_t RunMisses() const { return runMisses; }

    static constexpr std::size_t kMaxLayouts = 1024;
    static constexpr std::size_t kMaxRuns = 2048;
    static constexpr std::size_t kMaxRunBytes = 64u << 20;
    /// Runs wider or taller than this are not drawn (a texture of that size is not portable).
    static constexpr int kMaxTextureSide = 8192;

private:
    template <class V>
    struct Entry {
        std::string key;
        V value;
        std::uint64_t lastFrame = 0;
    };
    TextLayout Build(const LayoutRequest& request);
    void EvictRuns();

    SDL_Renderer* renderer;
    FontLibrary fonts;
    std::list<Entry<TextLayout>> layoutList;
    std::unordered_map<std::string, std::list<Entry<TextLayout>>::iterator> layouts;
    std::list<Entry<RunTexture>> runList;
    std::unordered_map<std::string, std::list<Entry<RunTexture>>::iterator> runs;
    std::size_t runBytes = 0;
    std::uint64_t runMisses = 0;
    std::uint64_t frame = 1;
    std::string keyBuffer;
};

}  // namespace engine::render_detail
