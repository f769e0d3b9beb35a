/*
 * Builds pictures as shared handles to one block of data and makes drawn pixels only when they are
 * read. Both constructors complete the block before storing it in the handle, which sees it as
 * const; after that only the mutable image and drawn flag change, through GetImage and DropPixels.
 * Two process-wide atomic counters supply the ids and count the pictures whose pixels were made.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <atomic>

#include "engine/log/Log.h"

namespace engine {

namespace {
std::uint64_t NextId() {
    // Starts at 1 because 0 is the id of an empty handle.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::atomic<std::uint64_t> drawn{0};
}  // namespace

Picture::Picture(Image image, std::string name) {
    auto d = std::make_shared<render_detail::PictureData>();
    d->width = image.Width();
    d->height = image.Height();
    if (!image.Empty()) ++drawn;
    d->image = std::move(image);
    d->name = std::move(name);
    d->id = NextId();
    data = std::move(d);
}

Picture::Picture(int width, int height, std::function<Image()> draw, std::string name) {
    auto d = std::make_shared<render_detail::PictureData>();
    d->width = std::max(width, 0);
    d->height = std::max(height, 0);
    d->draw = std::move(draw);
    d->name = std::move(name);
    d->id = NextId();
    data = std::move(d);
}

const Image& Picture::GetImage() const {
    static const Image empty;
    if (!data) return empty;
    if (data->draw && data->image.Empty()) {
        data->image = data->draw();
        // Counts a picture once: a redraw after DropPixels finds the flag already set.
        if (!data->drawn) ++drawn;
        data->drawn = true;
        if (data->image.Width() != data->width || data->image.Height() != data->height) {
            Log::Error("picture \"{0}\" was drawn {1}x{2} for a size of {3}x{4}", data->name,
                       data->image.Width(), data->image.Height(), data->width, data->height);
            // Keeps the image in step with Width() and Height(), which were promised before
            // drawing.
            data->image = Image(data->width, data->height);
        }
    }
    return data->image;
}

void Picture::DropPixels() const {
    if (data && data->draw) data->image = Image();
}

const std::string& Picture::Name() const {
    static const std::string none;
    return data ? data->name : none;
}

std::uint64_t Picture::DrawnCount() {
    return drawn;
}

}  // namespace engine
