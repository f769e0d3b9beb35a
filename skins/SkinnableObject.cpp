/*
 * Applies theme colours to one graphic. Start injects the skin selection, paints with the current
 * theme and then subscribes, so later changes arrive through OnThemeChange. That method first
 * settles `color` from the slot, then walks the possible targets and paints the first one set.
 */
#include "skins/SkinnableObject.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "framework/ioc/ComponentExtensions.h"
#include "skins/SkinSelection.h"
#include "skins/Theme.h"

namespace hexfall {

void SkinnableObject::DeclareDependencies(Vellum::IOC::SlotList<SkinnableObject>& slots) {
    slots.Property(&SkinnableObject::SetSkinsUI);
}

bool SkinnableObject::HasTarget() const {
    // Must name every target that OnThemeChange can paint, or Start logs an error for a valid
    // object.
    return cam || renderer || image || outline || shadow || text || textProUI || textPro;
}

void SkinnableObject::Start() {
    Vellum::IOC::ComponentExtensions::Inject(this);
    // The subscription reports only later changes, so a theme equipped earlier has to be applied
    // here.
    EquipTheme();
    if (skinsUI)
        themeChanged =
            skinsUI->OnThemeChange.Subscribe([this](const Theme& t) { OnThemeChange(t); });
    if (!HasTarget()) engine::Log::Error("{0} : Empty", GetGameObject().Name());
}

void SkinnableObject::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    themeChanged.Unsubscribe();
}

void SkinnableObject::EquipTheme() {
    // Allows a call before Start has run; without a selection or an equipped theme nothing is
    // painted.
    if (!skinsUI) Vellum::IOC::ComponentExtensions::Inject(this);
    if (!skinsUI) return;
    if (const Theme* equiped = skinsUI->CurrentTheme()) OnThemeChange(*equiped);
}

void SkinnableObject::OnThemeChange(const Theme& t) {
    if (colorType != ColorType::NONE) {
        const int v = static_cast<int>(colorType);
        // A slot outside the theme's range keeps the previous `color`. With NONE the target is
        // still repainted, in its own colour.
        if (v >= 1 && v <= Theme::COLOR_COUNT) color = t.Get(colorType);
    }
    // Takes red, green and blue from `color` and alpha from the target: a panel at alpha 0.3 stays
    // at 0.3 whatever the theme's alpha is.
    auto keepAlpha = [this](engine::Color current) { return color.WithAlpha(current.a); };
    const engine::Color textColor = t.Get(ColorType::COLOR_TEXT);
    if (cam) {
        cam->SetBackgroundColor(keepAlpha(cam->BackgroundColor()));
    } else if (renderer) {
        renderer->SetColor(keepAlpha(renderer->Color()));
    } else if (image) {
        image->SetColor(keepAlpha(image->GetColor()));
        // An image in the score colour may carry an outline as well; that one gets the text colour
        // whole, alpha included.
        if (colorType == ColorType::COLOR_TEXT_SCORE) {
            if (auto* o = image->GetGameObject().GetComponent<engine::ui::Outline>())
                o->SetEffectColor(textColor);
        }
    } else if (outline) {
        outline->SetEffectColor(keepAlpha(outline->EffectColor()));
    } else if (shadow) {
        shadow->SetEffectColor(keepAlpha(shadow->EffectColor()));
    } else if (text) {
        text->SetColor(keepAlpha(text->GetColor()));
    } else if (textProUI) {
        textProUI->SetColor(keepAlpha(textProUI->GetColor()));
        // The outline is optional, and here too the theme's alpha replaces its own.
        if (auto* o = textProUI->GetGameObject().GetComponent<engine::ui::Outline>())
            o->SetEffectColor(textColor);
    } else if (textPro) {
        textPro->SetColor(keepAlpha(textPro->Color()));
        textPro->FontMaterial().SetColor(OUTLINE_COLOR, textColor);
    }
}

}  // namespace hexfall
