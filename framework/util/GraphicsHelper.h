#pragma once
// Conversions between world space and the UI canvas, and physics layer masks. The camera and
// the layer table are passed in so these stay usable (and testable) without a scene.

#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Vellum {

class GraphicsHelper {
public:
    GraphicsHelper() = delete;

    /// A camera's world-to-screen projection: screen pixels in x and y, depth in z.
    using WorldToScreenFunc = std::function<engine::Vec3(engine::Vec3 world)>;
    /// Looks a physics layer up by name; -1 when there is no such layer.
    using LayerLookupFunc = std::function<int(std::string_view layerName)>;

    /// The screen position of a world point as (x, y, 0), for placing UI over a world object.
    static engine::Vec3 WorldToCanvasPoint(engine::Vec3 point,
                                           const WorldToScreenFunc& worldToScreen);
    /// The same for the transform's world position.
    static engine::Vec3 WorldToCanvasPoint(const engine::Transform& tr,
                                           const WorldToScreenFunc& worldToScreen);

    /// 1 shifted left by (layerNumber AND 31); an unknown layer (-1) gives bit 31.
    static int GetLayerMask(int layerNumber);
    static int GetLayerMask(std::string_view layerName, const LayerLookupFunc& nameToLayer);
};

}  // namespace Vellum
