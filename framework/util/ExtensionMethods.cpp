/*
 * Scales touch input by the screen height, edits the z Euler angle of rotations and draws debug
 * points through a supplied line function. The transform overloads read the world rotation and
 * delegate to the quaternion ones.
 */
#include "framework/util/ExtensionMethods.h"

#include "engine/core/Transform.h"

namespace Vellum {

engine::Vec2 ExtensionMethods::GetTouchPosition(engine::Vec2 screenPosition, float screenHeight) {
    if (screenHeight == 0.0f) return {};
    // At height 1080, (960, 540) becomes about (0.89, 0.5); x can exceed 1 on a wide screen.
    return screenPosition / screenHeight;
}

engine::Vec2 ExtensionMethods::GetTouchDeltaPosition(engine::Vec2 deltaPosition,
                                                     float screenHeight) {
    if (screenHeight == 0.0f) return {};
    return deltaPosition / screenHeight;
}

float ExtensionMethods::GetRotation2D(const engine::Transform& t) {
    return GetRotation2D(t.Rotation());
}

void ExtensionMethods::SetRotation2D(engine::Transform& t, float z) {
    t.SetRotation(SetRotation2D(t.Rotation(), z));
}

float ExtensionMethods::GetRotation2D(const engine::Quat& worldRotation) {
    return worldRotation.ToEuler().z;
}

engine::Quat ExtensionMethods::SetRotation2D(const engine::Quat& worldRotation, float z) {
    engine::Vec3 euler = worldRotation.ToEuler();
    return engine::Quat::FromEuler({euler.x, euler.y, z});
}

void ExtensionMethods::DrawPoint(engine::Vec3 position, float size, engine::Color color,
                                 float duration, const DebugLineFunc& drawLine) {
    // Calling an empty std::function would throw.
    if (!drawLine) return;
    const engine::Vec3 axes[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (engine::Vec3 axis : axes) {
        // Half the size goes each way: size 2 at x = 5 gives a line from 4 to 6.
        engine::Vec3 half = axis * (size * 0.5f);
        drawLine(position - half, position + half, color, duration);
    }
}

}  // namespace Vellum
