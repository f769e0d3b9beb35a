#include "framework/tweens/EngineColorTargets.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "framework/tweens/ColorTargets.h"

namespace Vellum::Tweens {

namespace {

// The renderer's own material: asking for it un-shares a shared one, so a fade recolours only
// this object.
class MaterialColor : public ColorTarget {
public:
    explicit MaterialColor(engine::MaterialRenderer& r) : renderer(&r) {}
    bool Available() const override {
        engine::MaterialRenderer* r = renderer.GetLive();
        return r && r->GetMaterial().HasColor(engine::Material::kColor);
    }
    engine::Color Get() const override { return renderer->GetMaterial().Color(); }
    void Set(engine::Color c) override { renderer->GetMaterial().SetColor(c); }

private:
    engine::Handle<engine::MaterialRenderer> renderer;
};

// Any component with a Color()/SetColor(Color) pair: sprites and world labels.
template <class T>
class TintColor : public ColorTarget {
public:
    explicit TintColor(T& c) : component(&c) {}
    bool Available() const override { return component.GetLive() != nullptr; }
    engine::Color Get() const override { return component->Color(); }
    void Set(engine::Color c) override { component->SetColor(c); }

private:
    engine::Handle<T> component;
};

class GraphicColor : public ColorTarget {
public:
    explicit GraphicColor(engine::ui::Graphic& g) : graphic(&g) {}
    bool Available() const override { return graphic.GetLive() != nullptr; }
    engine::Color Get() const override { return graphic->GetColor(); }
    void Set(engine::Color c) override { graphic->SetColor(c); }

private:
    engine::Handle<engine::ui::Graphic> graphic;
};

class CanvasRendererTarget : public CanvasTarget {
public:
    explicit CanvasRendererTarget(engine::ui::CanvasRenderer& r) : renderer(&r) {}
    bool Available() const override { return renderer.GetLive() != nullptr; }
    float Alpha() const override { return renderer->GetAlpha(); }
    void SetAlpha(float alpha) override { renderer->SetAlpha(alpha); }
    engine::Color Color() const override { return renderer->GetColor(); }
    void SetColor(engine::Color c) override { renderer->SetColor(c); }

private:
    engine::Handle<engine::ui::CanvasRenderer> renderer;
};

}  // namespace

void EngineColorTargets::Find(engine::GameObject& object, ColorTargets& found) {
    // The material slot is the mesh renderer's "_Color"; a world label stands in for it when the
    // object has no mesh renderer.
    if (auto* mesh = object.GetComponent<engine::MaterialRenderer>())
        found.material = std::make_unique<MaterialColor>(*mesh);
    else if (auto* label = object.GetComponent<engine::WorldText>())
        found.material = std::make_unique<TintColor<engine::WorldText>>(*label);
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>())
        found.sprite = std::make_unique<TintColor<engine::SpriteRenderer>>(*sprite);
    if (auto* canvas = object.GetComponent<engine::ui::CanvasRenderer>())
        found.canvas = std::make_unique<CanvasRendererTarget>(*canvas);
    // Every graphic of this toolkit, labels included, is multiplied by its canvas renderer, so
    // none is of the text-mesh kind the canvas renderer can't fade.
    if (auto* graphic = object.GetComponent<engine::ui::Graphic>()) {
        found.graphic = std::make_unique<GraphicColor>(*graphic);
        found.graphicIsTextMesh = false;
    }
}

}  // namespace Vellum::Tweens
