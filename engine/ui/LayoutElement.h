#pragma once
// Sizes an element asks of the layout group that places it. A negative value means "not set":
// the group then asks the element's graphic or nested group, or uses nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { ignoreLayout = value; }
    float MinWidth() const { return minSize.x; }
    float MinHeight() const { return minSize.y; }
    float PreferredWidth() const { return preferredSize.x; }
    float PreferredHeight() const { return preferredSize.y; }
    float FlexibleWidth() const { return flexibleSize.x; }
    float FlexibleHeight() const { return flexibleSize.y; }
    void SetMinWidth(float v) { minSize.x = v; }
    void SetMinHeight(float v) { minSize.y = v; }
    void SetPreferredWidth(float v) { preferredSize.x = v; }
    void SetPreferredHeight(float v) { preferredSize.y = v; }
    void SetFlexibleWidth(float v) { flexibleSize.x = v; }
    void SetFlexibleHeight(float v) { flexibleSize.y = v; }

    float Min(int axis) const { return axis == 0 ? minSize.x : minSize.y; }
    float Preferred(int axis) const { return axis == 0 ? preferredSize.x : preferredSize.y; }
    float Flexible(int axis) const { return axis == 0 ? flexibleSize.x : flexibleSize.y; }

private:
    bool ignoreLayout = false;
    Vec2 minSize{-1.0f, -1.0f};
    Vec2 preferredSize{-1.0f, -1.0f};
    Vec2 flexibleSize{-1.0f, -1.0f};
};

}  // namespace engine::ui
