#pragma once
// Something that can tell a layout group how big it would like to be: a graphic (text, picture)
// or a nested layout group. Axis 0 is the width, 1 the height; values are in canvas units.

namespace engine::ui {

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float MinSize(int axis) const {
        (void)axis;
        return 0.0f;
    }
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const {
        (void)axis;
        return 0.0f;
    }
};

}  // namespace engine::ui
