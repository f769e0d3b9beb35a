#include "screens/UIBorder.h"

#include "engine/render/SpriteRenderer.h"
#include "gameplay/Launcher.h"

namespace hexfall {

void UIBorder::DeclareDependencies(Vellum::IOC::SlotList<UIBorder>& slots) {
    slots.Property(&UIBorder::SetLauncher);
}

void UIBorder::Start() {
    if (!launcher) return;
    onColorChanged = launcher->OnColorChanged.Subscribe([this] {
        // The border keeps its own opacity; only the hue follows the launcher.
        if (spriteRenderer)
            spriteRenderer->SetColor(
                launcher->SelectedColor().WithAlpha(spriteRenderer->Color().a));
    });
}

}  // namespace hexfall
