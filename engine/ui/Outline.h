#pragma once
// An outline around the graphic on the same object: four copies of its shape shifted diagonally
// by the effect distance, under it. On a label it becomes the glyph outline, as wide as the
// larger component of the distance.

#include "engine/ui/Shadow.h"

namespace engine::ui {

class Outline : public Shadow {
public:
    void ModifyMesh(UIMesh& mesh) const override;
    void ModifyText(TextStyle& style) const override;
};

}  // namespace engine::ui
