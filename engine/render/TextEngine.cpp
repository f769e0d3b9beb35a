/*
 * Lays out label text and rasterises its runs, keeping both results for reuse. Layout finds or
 * builds the lines and pixel positions of a text; Run finds or makes the texture of one piece of
 * it. Each cache pairs a list, most recently used first, with a map from key to list position, so
 * the two must change together. List nodes do not move, which keeps returned pointers valid until
 * their entry is evicted or Clear runs.
 */
#include "engine/render/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include <fmt/core.h>

#include "engine/render/RenderLog.h"
#include "engine/render/RichText.h"

namespace engine::render_detail {

namespace {

void AppendBytes(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

// Adds the raw bytes of the value, so T must be a plain type without padding; padding bytes could
// make equal values produce different keys.
template <class T>
void AppendValue(std::string& key, T value) {
    AppendBytes(key, &value, sizeof value);
}

struct Piece {
    std::size_t span;
    std::string text;
};

// A missing font, empty text or a failed measurement counts as width 0.
int MeasureWidth(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    int w = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) return 0;
    return w;
}

}  // namespace

TextEngine::TextEngine(SDL_Renderer* renderer) : renderer(renderer) {}

// Textures belong to the renderer, which is not owned here and must outlive this object.
TextEngine::~TextEngine() {
    Clear();
}

void TextEngine::Clear() {
    for (auto& e : runList) {
        if (e.value.texture) SDL_DestroyTexture(e.value.texture);
    }
    runList.clear();
    runs.clear();
    runBytes = 0;
    layoutList.clear();
    layouts.clear();
}

const TextLayout* TextEngine::Layout(const LayoutRequest& request) {
    if (!fonts.Available()) return nullptr;
    // The fields after the text have a fixed total size, so two different requests cannot end up
    // with the same key. Anything new that Build depends on has to be added here, or stale layouts
    // would be returned.
    keyBuffer.clear();
    keyBuffer.append(request.text);
    keyBuffer.push_back('\0');
    AppendValue(keyBuffer, request.pixelSize);
    AppendValue(keyBuffer, static_cast<int>(request.style));
    AppendValue(keyBuffer, request.richText);
    AppendValue(keyBuffer, request.maxWidth);
    AppendValue(keyBuffer, request.lineSpacing);
    auto it = layouts.find(keyBuffer);
    if (it != layouts.end()) {
        // Splicing moves the node to the front without invalidating the iterator held by the map.
        layoutList.splice(layoutList.begin(), layoutList, it->second);
        it->second->lastFrame = frame;
        return &it->second->value;
    }
    layoutList.push_front({keyBuffer, Build(request), frame});
    layouts[keyBuffer] = layoutList.begin();
    // The back is the least recently used entry, so if it was used in this frame all others were
    // too and the loop stops. One frame can therefore hold more than the limit, and the entry just
    // added survives.
    while (layoutList.size() > kMaxLayouts && layoutList.back().lastFrame != frame) {
        layouts.erase(layoutList.back().key);
        layoutList.pop_back();
    }
    return &layoutList.front().value;
}

TextLayout TextEngine::Build(const LayoutRequest& request) {
    TextLayout layout;
    std::vector<RichSpan> spans;
    if (request.richText) {
        spans = ParseRichText(request.text);
    } else {
        spans.push_back(RichSpan{std::string(request.text), std::nullopt, false});
    }
    bool baseBold = request.style == FontStyle::Bold;
    TTF_Font* base = fonts.Get(request.style, request.pixelSize);
    // Without the base font the result has no runs and zero heights, and Layout caches it like any
    // other.
    if (!base) return layout;
    layout.fontHeight = TTF_FontHeight(base);
    layout.lineHeight =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(base) * request.lineSpacing)));
    auto fontOf = [&](std::size_t span) {
        bool bold = baseBold || spans[span].bold;
        return fonts.Get(bold ? FontStyle::Bold : FontStyle::Regular, request.pixelSize);
    };

    // Lines of pieces, split at explicit line breaks.
    std::vector<std::vector<Piece>> lines(1);
    // A line goes on across spans until a line break, so it may hold pieces of several looks.
    // "a\n\nb" gives three lines, the middle one without pieces.
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& text = spans[s].text;
        std::size_t start = 0;
        while (true) {
            std::size_t nl = text.find('\n', start);
            std::string part = text.substr(start, nl == std::string::npos ? nl : nl - start);
            if (!part.empty()) lines.back().push_back({s, std::move(part)});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }

    if (request.maxWidth > 0) {
        std::vector<std::vector<Piece>> wrapped;
        for (const auto& line : lines) {
            wrapped.emplace_back();
            float width = 0.0f;
            for (const Piece& piece : line) {
                TTF_Font* font = fontOf(piece.span);
                std::size_t pos = 0;
                while (pos < piece.text.size()) {
                    std::size_t wordEnd = piece.text.find(' ', pos);
                    if (wordEnd == std::string::npos) wordEnd = piece.text.size();
                    std::size_t tokenEnd = piece.text.find_first_not_of(' ', wordEnd);
                    if (tokenEnd == std::string::npos) tokenEnd = piece.text.size();
                    // The word decides whether the line still fits, but the token, with its
                    // trailing spaces, is what gets added. At maxWidth 100, a 60 pixel word with a
                    // 5 pixel space leaves room for a 35 pixel word, while one of 50 wraps. A word
                    // wider than the limit is not split; it overflows a line of its own.
                    std::string word = piece.text.substr(pos, wordEnd - pos);
                    std::string token = piece.text.substr(pos, tokenEnd - pos);
                    int wordWidth = MeasureWidth(font, word);
                    if (!wrapped.back().empty() && width + wordWidth > request.maxWidth) {
                        // Trailing spaces of a wrapped line would skew its alignment.
                        std::string& last = wrapped.back().back().text;
                        // When the piece is all spaces, npos + 1 wraps to 0 and the whole text is
                        // erased; the loop that builds the runs skips such empty pieces.
                        last.erase(last.find_last_not_of(' ') + 1);
                        wrapped.emplace_back();
                        width = 0.0f;
                    }
                    auto& out = wrapped.back();
                    if (!out.empty() && out.back().span == piece.span) {
                        out.back().text += token;
                    } else {
                        out.push_back({piece.span, token});
                    }
                    width += static_cast<float>(MeasureWidth(font, token));
                    pos = tokenEnd;
                }
            }
        }
        lines = std::move(wrapped);
    }

    for (std::size_t l = 0; l < lines.size(); ++l) {
        float x = 0.0f;
        for (Piece& piece : lines[l]) {
            if (piece.text.empty()) continue;
            LayoutRun run;
            run.text = std::move(piece.text);
            run.color = spans[piece.span].color;
            run.bold = baseBold || spans[piece.span].bold;
            run.line = static_cast<int>(l);
            run.x = x;
            // Measured on the final text, because merging tokens and trimming spaces have changed
            // it since wrapping.
            run.width = MeasureWidth(fontOf(piece.span), run.text);
            x += static_cast<float>(run.width);
            layout.runs.push_back(std::move(run));
        }
        // Lines without runs are recorded too, with width 0, so that a run's line number indexes
        // this list.
        layout.lineWidths.push_back(x);
        layout.width = std::max(layout.width, x);
    }
    // There is at least one line, so the subtraction cannot underflow. Three lines with a line
    // height of 40 and a font height of 44 give 2 * 40 + 44 = 124.
    layout.height = static_cast<float>(layout.lineHeight) * static_cast<float>(lines.size() - 1) +
                    static_cast<float>(layout.fontHeight);
    return layout;
}

const RunTexture* TextEngine::Run(std::string_view text, bool bold, int pixelSize, int outline) {
    keyBuffer.clear();
    keyBuffer.append(text);
    keyBuffer.push_back('\0');
    // Colour is not part of the key: the texture is white, so runs that differ only in colour
    // share it.
    AppendValue(keyBuffer, pixelSize);
    AppendValue(keyBuffer, outline);
    AppendValue(keyBuffer, bold);
    auto it = runs.find(keyBuffer);
    if (it != runs.end()) {
        runList.splice(runList.begin(), runList, it->second);
        it->second->lastFrame = frame;
        // Failed runs are cached with a null texture, so they are not rasterised again on each
        // call.
        return it->second->value.texture ? &it->second->value : nullptr;
    }
    ++runMisses;
    RunTexture made;
    TTF_Font* font = fonts.Get(bold ? FontStyle::Bold : FontStyle::Regular, pixelSize, outline);
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string owned(text);
    SDL_Surface* surface =
        font && !owned.empty()
            ? TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255})
            : nullptr;
    if (surface) {
        if (surface->w <= kMaxTextureSide && surface->h <= kMaxTextureSide) {
            made.texture = SDL_CreateTextureFromSurface(renderer, surface);
            if (made.texture) {
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
                made.width = surface->w;
                made.height = surface->h;
            }
        } else {
            LogOnce("text-too-large", fmt::format("a label of {}x{} pixels is too large to draw",
                                                  surface->w, surface->h));
        }
        SDL_FreeSurface(surface);
    }
    // Counted at four bytes a pixel, so 200x50 adds 40000. EvictRuns must subtract by the same
    // formula or the total drifts.
    runBytes += static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    runList.push_front({keyBuffer, made, frame});
    runs[keyBuffer] = runList.begin();
    EvictRuns();
    return made.texture ? &runList.front().value : nullptr;
}

void TextEngine::EvictRuns() {
    // Either limit starts eviction, oldest first. Run adds its entry before calling this, so the
    // list cannot run empty: that entry carries the current frame and ends the loop.
    while ((runList.size() > kMaxRuns || runBytes > kMaxRunBytes) &&
           runList.back().lastFrame != frame) {
        auto& victim = runList.back();
        runBytes -= static_cast<std::size_t>(victim.value.width) *
                    static_cast<std::size_t>(victim.value.height) * 4;
        if (victim.value.texture) SDL_DestroyTexture(victim.value.texture);
        runs.erase(victim.key);
        runList.pop_back();
    }
}

}  // namespace engine::render_detail
