#pragma once
// Editor-only debug helpers kept so that callers compile in every build; in the game they draw
// nothing.

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Vellum {

class Utils {
public:
    Utils() = delete;

    /// Labels a world point in the editor's scene view; does nothing in the game.
    static void DrawGizmoString(std::string_view text, engine::Vec3 worldPos,
                                std::optional<engine::Color> color = std::nullopt);
};

}  // namespace Vellum
