#pragma once
// The more-games button's twenty pictures, kept under the asset paths the button loads and drawn
// the first time the button shows each: a badge with a grid of games that pulses while a gleam
// sweeps across it, ten pictures a cycle, and the same with a notification mark for a feed with new
// games.

#include "engine/core/Component.h"
#include "engine/render/Picture.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PictureLibrary.h"

namespace hexfall {

class MoreGamesArt : public engine::Component {
public:
    static constexpr int SIZE = 256;

    /// Puts every picture into Pictures(), each drawn when it is first shown.
    void DrawAll(engine::PictureGenerator& generator);
    const engine::PictureLibrary& Pictures() const { return pictures; }

    /// Picture `frame` (0 to 9) of the animation.
    static engine::Picture Draw(engine::PictureGenerator& generator, int frame, bool notification);

private:
    engine::PictureLibrary pictures;
};

}  // namespace hexfall
