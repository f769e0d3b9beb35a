#pragma once
// The four shape marks of the colour-blind theme, one per bubble colour: circle, triangle,
// square, diamond. Drawn as filled white shapes, tinted by whoever shows them.

#include "engine/render/Picture.h"

namespace hexfall {

enum class MarkShape { CIRCLE = 0, TRIANGLE = 1, SQUARE = 2, DIAMOND = 3 };

inline constexpr int MARK_SHAPE_COUNT = 4;

/// The mark of the bubble colour with that index (0..3); the same picture on every call.
engine::Picture ShapeMarkPicture(MarkShape shape);

}  // namespace hexfall
