#pragma once
// The skins' screens in the game scene: the skins panel with its two tabs, the item templates it
// clones, the locked-skin popup, the achievement banner of play and the home popup.

namespace hexfall {

class SkinsPanelUI;
class UiKit;

/// Builds the panel's screen around `panel` (whose object becomes the panel's canvas) and the
/// popups; registers the item templates.
void BuildSkinsScreens(UiKit& kit, SkinsPanelUI& panel);

}  // namespace hexfall
