#pragma once
// Pictures found by asset path ("TamberMoreGames/…_0"), for code that loads its textures by
// name. Pictures drawn at start-up are added under the names their users ask for; a name asked
// for and never added is a missing asset: an empty picture and an error line naming it.

#include <map>
#include <string>
#include <string_view>

#include "engine/render/Picture.h"

namespace engine {

class PictureLibrary {
public:
    /// Replaces any picture already under `name`.
    void Add(std::string name, Picture picture);
    bool Contains(std::string_view name) const;
    /// The picture, or an empty one (and an error in the log) when there is none.
    Picture Load(std::string_view name) const;
    std::size_t Count() const { return pictures.size(); }

private:
    std::map<std::string, Picture, std::less<>> pictures;
};

}  // namespace engine
