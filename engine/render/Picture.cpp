/*
 * Makes immutable pictures behind shared handles and gives each new one a fresh id from a
 * process-wide counter.
 */
#include "engine/render/Picture.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextId() {
    // Starts at 1 because 0 marks an empty handle; atomic so that threads cannot draw the same id.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Picture::Picture(Image image, std::string name) {
    auto d = std::make_shared<render_detail::PictureData>();
    d->image = std::move(image);
    d->name = std::move(name);
    d->id = NextId();
    data = std::move(d);
}

const Image& Picture::GetImage() const {
    static const Image empty;
    return data ? data->image : empty;
}

const std::string& Picture::Name() const {
    static const std::string none;
    return data ? data->name : none;
}

}  // namespace engine
