/*
 * Projects world points through a supplied camera function and turns layer numbers or names into
 * one-bit masks. Without a projection function the result is (0, 0, 0).
 */
#include "framework/util/GraphicsHelper.h"

#include <cstdint>

#include "engine/core/Transform.h"

namespace Vellum {

engine::Vec3 GraphicsHelper::WorldToCanvasPoint(engine::Vec3 point,
                                                const WorldToScreenFunc& worldToScreen) {
    if (!worldToScreen) return {};
    engine::Vec3 screen = worldToScreen(point);
    return {screen.x, screen.y, 0.0f};
}

engine::Vec3 GraphicsHelper::WorldToCanvasPoint(const engine::Transform& tr,
                                                const WorldToScreenFunc& worldToScreen) {
    return WorldToCanvasPoint(tr.Position(), worldToScreen);
}

// Layer 3 gives 8. The number wraps at 32, so layer 32 gives the same mask as layer 0.
int GraphicsHelper::GetLayerMask(int layerNumber) {
    // Shift unsigned: bit 31 is the sign bit of the int mask.
    std::uint32_t bit = std::uint32_t{1} << (static_cast<std::uint32_t>(layerNumber) & 31u);
    return static_cast<int>(bit);
}

int GraphicsHelper::GetLayerMask(std::string_view layerName, const LayerLookupFunc& nameToLayer) {
    // A missing lookup function counts as an unknown layer, so the mask is bit 31 and not 0.
    return GetLayerMask(nameToLayer ? nameToLayer(layerName) : -1);
}

}  // namespace Vellum
