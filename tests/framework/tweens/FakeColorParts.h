/*
 * Adapts plain test components to the ColorTarget and CanvasTarget interfaces. A live FakeFinder
 * keeps a callback registered that looks at a game object, wraps each fake component it carries in
 * an adapter and puts that into ColorTargets. Reads and writes then go through the adapter to the
 * component's public fields, where a test can set values beforehand and inspect them afterwards.
 */
#pragma once
// Stand-in colour components and the finder that shows them to the opacity and colour appliers,
// so the appliers' rules can be checked apart from the engine's renderers.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "framework/tweens/ColorTargetFinder.h"

namespace Vellum::Tweens::testing {

class FakeSprite : public engine::Component {
public:
    engine::Color color;
    // Counts writes, not changes: setting the colour it already has still adds one.
    int writes = 0;
};

class FakeMaterial : public engine::Component {
public:
    bool hasColor = true;  // whether the material has a "_Color" property
    engine::Color color;
    int writes = 0;
};

class FakeCanvas : public engine::Component {
public:
    float alpha = 1.0f;
    engine::Color color;
    int writes = 0;
};

class FakeGraphic : public engine::Component {
public:
    engine::Color color;
    bool textMesh = false;
    int writes = 0;
};

template <class T>
class FakeColor : public ColorTarget {
public:
    explicit FakeColor(T& c) : component(&c) {}
    bool Available() const override {
        T* c = component.GetLive();
        // The requires check is settled at compile time for each T, so a type without hasColor
        // skips it; a live FakeMaterial with hasColor false is unavailable.
        if constexpr (requires { c->hasColor; }) return c && c->hasColor;
        return c != nullptr;
    }
    engine::Color Get() const override { return component.Get()->color; }
    void Set(engine::Color value) override {
        component.Get()->color = value;
        ++component.Get()->writes;
    }

private:
    engine::Handle<T> component;
};

class FakeCanvasTarget : public CanvasTarget {
public:
    explicit FakeCanvasTarget(FakeCanvas& c) : canvas(&c) {}
    bool Available() const override { return canvas.GetLive() != nullptr; }
    float Alpha() const override { return canvas->alpha; }
    void SetAlpha(float alpha) override {
        canvas->alpha = alpha;
        ++canvas->writes;
    }
    engine::Color Color() const override { return canvas->color; }
    void SetColor(engine::Color color) override {
        canvas->color = color;
        // Alpha and colour share one counter, so setting both once gives writes == 2.
        ++canvas->writes;
    }

private:
    engine::Handle<FakeCanvas> canvas;
};

/// Shows the fakes to the appliers while it lives.
class FakeFinder {
public:
    FakeFinder() {
        id = ColorTargetFinder::Add([](engine::GameObject& o, ColorTargets& found) {
            if (auto* s = o.GetComponent<FakeSprite>())
                found.sprite = std::make_unique<FakeColor<FakeSprite>>(*s);
            if (auto* m = o.GetComponent<FakeMaterial>())
                found.material = std::make_unique<FakeColor<FakeMaterial>>(*m);
            if (auto* c = o.GetComponent<FakeCanvas>())
                found.canvas = std::make_unique<FakeCanvasTarget>(*c);
            if (auto* g = o.GetComponent<FakeGraphic>()) {
                found.graphic = std::make_unique<FakeColor<FakeGraphic>>(*g);
                // Copied when the callback runs, so a later change of textMesh shows only in
                // targets found afterwards.
                found.graphicIsTextMesh = g->textMesh;
            }
        });
    }
    ~FakeFinder() { ColorTargetFinder::Remove(id); }
    // A copy would hold the same id, and its destructor would remove the callback while the other
    // still needs it.
    FakeFinder(const FakeFinder&) = delete;
    FakeFinder& operator=(const FakeFinder&) = delete;

private:
    int id = 0;
};

}  // namespace Vellum::Tweens::testing
