/*
 * Centres icon and label as one group in LateUpdate when the displayed text differs from the one
 * last laid out, and puts both back at the x positions saved in Start when the label's own text
 * shows again.
 */
#include "screens/PillContent.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hexfall {

void PillContent::Start() {
    if (!icon || !label) {
        SetEnabled(false);
        return;
    }
    englishIconX = icon->AnchoredPosition().x;
    englishLabelX = label->GetRectTransform()->AnchoredPosition().x;
    laidOut = label->GetText();
}

void PillContent::LateUpdate() {
    const std::string& shown = label->DisplayText();
    if (shown == laidOut) return;
    laidOut = shown;
    engine::ui::RectTransform* labelRect = label->GetRectTransform();
    if (shown == label->GetText()) {
        // English keeps the place it was built with.
        icon->SetAnchoredPosition({englishIconX, icon->AnchoredPosition().y});
        labelRect->SetAnchoredPosition({englishLabelX, labelRect->AnchoredPosition().y});
        return;
    }
    const float iconSize = icon->Size().x;
    const float width = std::min(label->PreferredWidth(), labelRect->Size().x);
    const float group = iconSize + gap + width;
    // With an icon of 60, a gap of 36 and a width of 204 the group is 300: the icon goes to -150 +
    // 30 = -120, the label to -150 + 60 + 36 + 102 = 48.
    icon->SetAnchoredPosition({-group * 0.5f + iconSize * 0.5f, icon->AnchoredPosition().y});
    labelRect->SetAnchoredPosition(
        {-group * 0.5f + iconSize + gap + width * 0.5f, labelRect->AnchoredPosition().y});
}

}  // namespace hexfall
