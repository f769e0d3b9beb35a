#pragma once
// A picture shared by everything that draws it: an immutable image with a name and an id. Copies
// are cheap handles to the same pixels. Renderers upload it to the GPU on first use and drop their
// copy once the last handle is gone.
//
// A picture may be made from a drawing function instead of pixels: its size is known at once and
// the pixels are drawn the first time anything reads them, so a run that never draws (or a screen
// never opened) pays nothing for its pictures. Such a picture may also let its pixels go once a
// renderer holds its own copy; they are drawn again, the same, if anything reads them later.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

namespace render_detail {
struct PictureData {
    // Filled on first read when `draw` is set, and again after DropPixels; a picture stays
    // immutable to its users.
    mutable Image image;
    std::function<Image()> draw;
    mutable bool drawn = false;
    int width = 0;
    int height = 0;
    std::string name;
    std::uint64_t id = 0;
};
}  // namespace render_detail

class Picture {
public:
    Picture() = default;
    explicit Picture(Image image, std::string name = {});
    /// A picture of `width` × `height` whose pixels `draw` makes when they are first read.
    Picture(int width, int height, std::function<Image()> draw, std::string name = {});

    bool Empty() const { return !data || data->width <= 0 || data->height <= 0; }
    explicit operator bool() const { return !Empty(); }
    int Width() const { return data ? data->width : 0; }
    int Height() const { return data ? data->height : 0; }
    /// Width / height; 1 for an empty picture.
    float Aspect() const { return Height() > 0 ? static_cast<float>(Width()) / Height() : 1.0f; }
    /// The pixels, drawn now if they were not yet. The reference holds until DropPixels.
    const Image& GetImage() const;
    /// Whether the pixels were ever drawn (always for a picture made from an image).
    bool Drawn() const { return data && (!data->draw || data->drawn); }
    /// Frees the pixels of a picture made from a drawing function (a renderer that uploaded it
    /// keeps its own copy); a later read draws them again. No effect on one made from pixels.
    void DropPixels() const;
    const std::string& Name() const;
    /// Unique per picture made in this process; 0 for an empty handle.
    std::uint64_t Id() const { return data ? data->id : 0; }

    bool operator==(const Picture& o) const { return data == o.data; }

    /// Shared state, for renderers keeping per-picture GPU copies.
    const std::shared_ptr<const render_detail::PictureData>& Data() const { return data; }

    /// Pictures whose pixels were made in this process (given or drawn on first read).
    static std::uint64_t DrawnCount();

private:
    std::shared_ptr<const render_detail::PictureData> data;
};

}  // namespace engine
