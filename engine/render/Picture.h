#pragma once
// A picture shared by everything that draws it: an immutable image with a name and an id. Copies
// are cheap handles to the same pixels. Renderers upload it to the GPU on first use and drop their
// copy once the last handle is gone.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

namespace render_detail {
struct PictureData {
    Image image;
    std::string name;
    std::uint64_t id = 0;
};
}  // namespace render_detail

class Picture {
public:
    Picture() = default;
    explicit Picture(Image image, std::string name = {});

    bool Empty() const { return !data || data->image.Empty(); }
    explicit operator bool() const { return !Empty(); }
    int Width() const { return data ? data->image.Width() : 0; }
    int Height() const { return data ? data->image.Height() : 0; }
    /// Width / height; 1 for an empty picture.
    float Aspect() const { return Height() > 0 ? static_cast<float>(Width()) / Height() : 1.0f; }
    const Image& GetImage() const;
    const std::string& Name() const;
    /// Unique per picture made in this process; 0 for an empty handle.
    std::uint64_t Id() const { return data ? data->id : 0; }

    bool operator==(const Picture& o) const { return data == o.data; }

    /// Shared state, for renderers keeping per-picture GPU copies.
    const std::shared_ptr<const render_detail::PictureData>& Data() const { return data; }

private:
    std::shared_ptr<const render_detail::PictureData> data;
};

}  // namespace engine
