#pragma once
// A headless scene with a scripted pointer, the input system and the UI system on a screen of
// the reference size, plus shortcuts to build canvases and elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        auto source = std::make_unique<ScriptedInputSource>();
        script = source.get();
        input = &scene.AddSystem<InputSystem>(std::move(source));
        ui = &scene.AddSystem<UISystem>(scene);
        ui->SetScreenSize({1080, 1920});
    }

    GameObject& MakeCanvas(const std::string& name = "canvas", int sortingOrder = 0) {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return o;
    }

    /// A centred element of `size` at `position` (anchored position) under `parent`.
    GameObject& MakeElement(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }

    Image& MakeImage(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
        return MakeElement(name, parent, position, size).AddComponent<Image>();
    }

    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                       int* clicks) {
        GameObject& o = MakeElement(name, parent, position, size);
        o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        if (clicks) subscriptions.push_back(button.OnClick.Subscribe([clicks] { ++*clicks; }));
        return button;
    }

    /// Screen point of an anchored position on a reference-sized canvas (its centre is 0, 0).
    static Vec2 Screen(Vec2 canvasPoint) {
        return {540.0f + canvasPoint.x, 960.0f + canvasPoint.y};
    }

    void Click(Vec2 screenPoint) {
        script->Press(screenPoint).NextFrame().Release(screenPoint).NextFrame();
        host.RunFrames(2);
    }

    Host host;
    Scene& scene = host.GetScene();
    ScriptedInputSource* script = nullptr;
    InputSystem* input = nullptr;
    UISystem* ui = nullptr;
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace engine::ui::test
