/*
 * Builds the skins interface in code: the panel with its two item lists, the locked-skin popup,
 * the achievement banner and the home achievement popup, and stores pointers to the built parts in
 * the components that drive them. BuildSkinsScreens is the way in: it registers the two item
 * factories, which run later whenever a copy is made, then builds the fixed screens once. Fixed
 * screens are painted in palette colours and get their theme slots afterwards, when
 * BuildSkinsScene matches those colours, so that pass has to come second. Items miss that pass and
 * attach their slots themselves through Follow.
 */
#include "app/scene/SkinsScreens.h"

#include <string>

#include "app/scenekit/SceneAssets.h"
#include "app/scene/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/AnimsHelper.h"
#include "screens/MenuButton.h"
#include "screens/skins/AchievementPopupUI.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"
#include "skins/SkinnableObject.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::IconKind;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Text;

// Anchors are fractions of the parent with y pointing up, so a negative y offset from TOP goes
// down and a negative x from TOP_RIGHT goes left. Offsets place the centre of a node, as
// GridPlace's half sizes show.
const Vec2 CENTRE{0.5f, 0.5f};
const Vec2 TOP{0.5f, 1.0f};
const Vec2 BOTTOM{0.5f, 0.0f};
const Vec2 TOP_RIGHT{1.0f, 1.0f};

// Each name is both the key the factory is registered under and the name of the objects it makes;
// the panel receives the same constant as its template.
constexpr const char* THEME_ITEM = "ThemeItem";
constexpr const char* BALL_ITEM = "BallItem";

// Item grids of the panel, in reference units.
constexpr Vec2 THEME_ITEM_SIZE{400.0f, 190.0f};
constexpr int THEME_COLUMNS = 2;
constexpr Vec2 BALL_ITEM_SIZE{240.0f, 240.0f};
constexpr int BALL_COLUMNS = 3;
constexpr float GAP = 22.0f;
// Two theme columns take 2 * 400 + 22 = 822 of the 860 width, and three ball columns 3 * 240 + 2 *
// 22 = 764. In height, five theme rows take 5 * 190 + 4 * 22 = 1038 of 1080 and four ball rows
// 1026; one more row of either would run past the bottom of the list.
constexpr Vec2 LIST_SIZE{860.0f, 1080.0f};

/// Items are made after the screens took the theme: they follow it themselves.
void Follow(engine::ui::Graphic& graphic, ColorType slot) {
    auto& skin = graphic.GetGameObject().AddComponent<SkinnableObject>();
    skin.colorType = slot;
    // The cast gives null for the other kind of graphic, so the matching pointer alone is filled
    // in and the other keeps its default.
    if (auto* image = dynamic_cast<Image*>(&graphic)) skin.image = image;
    if (auto* text = dynamic_cast<Text*>(&graphic)) skin.text = text;
}

/// The place of the `index`th item of a grid, from the top centre of its list.
Vec2 GridPlace(int index, int columns, Vec2 size) {
    // With 3 columns of 240 by 240, index 4 is row 1, column 1: the width is 764, x = -382 + 120 +
    // 262 = 0 and y = -120 - 262 = -382. The x is worked out from a full row, so a short last row
    // keeps its columns instead of being centred.
    const int row = index / columns, column = index % columns;
    const float width = columns * size.x + (columns - 1) * GAP;
    return {-width * 0.5f + size.x * 0.5f + column * (size.x + GAP),
            -size.y * 0.5f - row * (size.y + GAP)};
}

/// Opacity goes to a canvas group that also lets the pointer through while faded out, so a
/// hidden list never takes the taps of the shown one.
engine::Animator& AddListAnimator(UiKit& kit, GameObject& list) {
    // The group is looked up after the animator is added, and nothing here creates one, so it must
    // be on the list by then. Without a group the callback does nothing, and the list would
    // neither fade nor stop taking taps.
    engine::Animator& animator = kit.AddUiAnimator(list, "fade");
    engine::Handle<engine::ui::CanvasGroup> group(list.GetComponent<engine::ui::CanvasGroup>());
    // The switch is at half opacity: at 0.6 the list takes taps, at 0.5 or below it lets them
    // through. Both lists lie in the same place, so this decides which one answers during a
    // cross-fade.
    animator.opacityTarget = [group](float a) {
        if (auto* g = group.Get()) {
            g->SetAlpha(a);
            g->SetBlocksRaycasts(a > 0.5f);
            g->SetInteractable(a > 0.5f);
        }
    };
    return animator;
}

/// The progress group of an item or popup: a bar, its fill and "n / m".
void ProgressGroup(UiKit& kit, GameObject& group, float width, RewardUI* item, Image** fillOut,
                   Text** textOut) {
    const UiColors& c = kit.Colors();
    GameObject& bar = kit.Node(group.GetTransform(), "Bar", TOP, {0, -14}, {width, 20});
    // A shade, so the empty bar shows on any card and any theme.
    kit.AddImage(bar, kit.Rounded({width, 20}, 10), Color(0.0f, 0.0f, 0.0f, 0.3f))
        .SetRaycastTarget(false);
    GameObject& fill = kit.Fill(bar.GetTransform(), "Fill");
    // The fill uses the same rounded picture as the bar and is cut horizontally from the left, so
    // a partial amount shows the left part of the full shape. It starts at 0 to agree with the "0
    // / 0" label.
    Image& fillImage = kit.AddImage(fill, kit.Rounded({width, 20}, 10), c.button);
    fillImage.SetType(Image::Type::Filled);
    fillImage.SetFillMethod(Image::FillMethod::Horizontal);
    fillImage.SetFillOrigin(Image::FillOrigin::Left);
    fillImage.SetFillAmount(0.0f);
    fillImage.SetRaycastTarget(false);
    Text& text = kit.Label(group.GetTransform(), "Text", "0 / 0", TextRole::Caption, c.text, TOP,
                           {0, -54}, {width + 60, 44});
    // Grid items pass themselves and get their slots here. The popup passes null: its fill and
    // label have the palette's button and text colours, which the later theme pass recognises, and
    // it takes the pointers through the out parameters.
    if (item) {
        Follow(fillImage, ColorType::COLOR_UI_BUTTONS);
        Follow(text, ColorType::COLOR_TEXT);
        item->progressBar = &group;
        item->progressBarFill = &fillImage;
        item->progressBarText = &text;
    }
    // Either out parameter may be null, as both are for grid items.
    if (fillOut) *fillOut = &fillImage;
    if (textOut) *textOut = &text;
}

/// Background, button, badge, equipped frame and animator shared by both kinds of item.
template <class Item>
Item& ItemBase(UiKit& kit, engine::Transform* parent, const char* name, Vec2 size, int columns) {
    const UiColors& c = kit.Colors();
    // The child count is read before the node is added, so it is the new item's own place: with 4
    // items in the list the next gets index 4. Any other child of the list would count too and
    // shift the grid.
    const int index = parent ? static_cast<int>(parent->Children().size()) : 0;
    GameObject& o = parent ? kit.Node(*parent, name, TOP, GridPlace(index, columns, size), size)
                           : kit.GetScene().CreateObject(name);
    // Without a parent the item becomes a scene root with no grid place, and it has to be given
    // its own rect and size here.
    if (!parent) o.AddComponent<engine::ui::RectTransform>().SetSizeDelta(size);
    Image& back = kit.AddImage(o, kit.Rounded(size, 36), c.band);
    Follow(back, ColorType::COLOR_BG_2);
    kit.AddUiAnimator(o, "skin_item");
    auto& button = o.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&back);
    Item& item = o.AddComponent<Item>();
    // The callback keeps a handle instead of the item's address and checks it on each click, so a
    // click does nothing when the handle has no live item to give.
    engine::Handle<Item> handle(&item);
    button.OnClick.Subscribe([handle] {
        if (Item* i = handle.GetLive()) i->Clicked();
    });
    // The equipped item is lit from behind in the theme's button colour.
    GameObject& frame = kit.Fill(o.GetTransform(), "Equipped");
    // Starts fully transparent, so an item looks unequipped until its alpha is raised. Like the
    // other decorations it is no raycast target, which leaves clicks to the background that the
    // button uses.
    item.outlineEquiped =
        &kit.AddImage(frame, kit.Rounded(size, 36), Color::White().WithAlpha(0.0f));
    item.outlineEquiped->SetRaycastTarget(false);
    GameObject& badge = kit.Node(o.GetTransform(), "Badge", TOP_RIGHT, {-22, -22}, {60, 60});
    // The disc gets no Follow, so the warning colour stays the same under every theme; the star on
    // it does follow the text colour.
    kit.AddImage(badge, kit.Assets().Art().Disc(64), c.danger).SetRaycastTarget(false);
    GameObject& icon = kit.Node(badge.GetTransform(), "Icon", CENTRE, {0, 0}, {38, 38});
    item.notificationTypeIcon = &kit.AddImage(icon, kit.Icon(IconKind::Star), c.text);
    item.notificationTypeIcon->SetRaycastTarget(false);
    Follow(*item.notificationTypeIcon, ColorType::COLOR_TEXT);
    // The order matters to whoever indexes this list: 0 is the star, which the icon also starts
    // with, and 1 is the check.
    item.notificationTypeSprites = {kit.Icon(IconKind::Star), kit.Icon(IconKind::Check)};
    item.notification = &badge;
    badge.SetActive(false);
    return item;
}

// The factories outlive this call, and the kit passed in is a local of BuildSkinsScene, so they
// must not capture it. They hold the address of the scene's assets instead, which have to last as
// long as copies can be made.
void RegisterItemTemplates(UiKit& kit) {
    // Copies are made while the game runs: each makes its own kit from the scene's assets.
    SceneAssets* assets = &kit.Assets();
    kit.GetScene().RegisterPrefab(
        THEME_ITEM, [assets](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            UiKit local(s, *assets);
            UiKit* k = &local;
            ThemeUI& item =
                ItemBase<ThemeUI>(*k, parent, THEME_ITEM, THEME_ITEM_SIZE, THEME_COLUMNS);
            engine::Transform& t = item.GetTransform();
            // Five discs centred on the card at x = -128, -64, 0, 64 and 128; at 58 wide they
            // leave gaps of 6. They enter themeColors from left to right, in white so that a
            // colour set later shows unmixed. Inside the loop, s is the swatch's object and hides
            // the scene parameter.
            for (int i = 0; i < 5; ++i) {
                GameObject& s = k->Node(t, "Swatch", TOP, {-128.0f + 64.0f * i, -62}, {58, 58});
                Image& swatch = k->AddImage(s, k->Assets().Art().Disc(64), Color::White());
                swatch.SetRaycastTarget(false);
                item.themeColors.push_back(&swatch);
            }
            GameObject& group = k->Node(t, "Progress", BOTTOM, {0, 46}, {320, 70});
            ProgressGroup(*k, group, 300, &item, nullptr, nullptr);
            return item.GetGameObject();
        });
    kit.GetScene().RegisterPrefab(
        BALL_ITEM, [assets](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            UiKit local(s, *assets);
            UiKit* k = &local;
            BallUI& item = ItemBase<BallUI>(*k, parent, BALL_ITEM, BALL_ITEM_SIZE, BALL_COLUMNS);
            engine::Transform& t = item.GetTransform();
            GameObject& icon = k->Node(t, "Icon", CENTRE, {0, 30}, {132, 132});
            // The picture is empty at this point; the pointer lets the item put its ball in.
            item.ballIcon = &k->AddImage(icon, engine::Picture(), Color::White());
            item.ballIcon->SetRaycastTarget(false);
            GameObject& group = k->Node(t, "Progress", BOTTOM, {0, 40}, {200, 70});
            ProgressGroup(*k, group, 180, &item, nullptr, nullptr);
            return item.GetGameObject();
        });
}

/// A tab: its label, the bar under it the panel recolours, and its new-skins badge.
engine::ui::Button& Tab(UiKit& kit, engine::Transform& parent, const char* name, const char* label,
                        float x, Image** bar, Image** badge) {
    const UiColors& c = kit.Colors();
    GameObject& o = kit.Node(parent, name, TOP, {x, -370}, {400, 132});
    // An invisible image gives the button a target over the whole 400 by 132 tab, not just over
    // the label. Both out parameters are written without a check, so unlike ProgressGroup's they
    // must not be null.
    Image& hit = kit.AddImage(o, engine::Picture(), Color::Clear());
    auto& button = o.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&hit);
    kit.Label(o.GetTransform(), "Label", label, TextRole::Headline, c.text, CENTRE, {0, 8},
              {380, 90});
    GameObject& b = kit.Node(o.GetTransform(), "Bar", BOTTOM, {0, 10}, {300, 14});
    *bar = &kit.AddImage(b, kit.Rounded({300, 14}, 7), Color::White());
    (*bar)->SetRaycastTarget(false);
    GameObject& dot = kit.Node(o.GetTransform(), "Badge", TOP_RIGHT, {-40, -30}, {40, 40});
    *badge = &kit.AddImage(dot, kit.Assets().Art().Disc(64), c.danger);
    (*badge)->SetRaycastTarget(false);
    return button;
}

// Adds the round cross in the card's corner and marks it as the back action. It subscribes
// nothing: the caller either attaches the closing itself or hands the button to the component that
// does.
engine::ui::Button& CloseButton(UiKit& kit, engine::Transform& card) {
    const UiColors& c = kit.Colors();
    engine::ui::Button& close = kit.RoundButton(card, "Close", IconKind::Cross, c.buttonQuiet,
                                                c.icon, TOP_RIGHT, {-100, -100}, 132);
    close.SetBackAction(true);
    return close;
}

LockedSkinPopupUI& BuildLockedPopup(UiKit& kit) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("LockedSkinPopup", Layer::POPUPS, {900, 1180});
    engine::Transform& t = panel.card->GetTransform();
    auto& popup = panel.root->AddComponent<LockedSkinPopupUI>();
    popup.title =
        &kit.Label(t, "Title", "SKIN", TextRole::Title, c.text, TOP, {0, -140}, {640, 130});
    popup.title->SetFontSize(80.0f);
    popup.image = &kit.Node(t, "Picture", TOP, {0, -400}, {300, 300}).GetTransform();
    kit.Label(t, "How", "TO UNLOCK", TextRole::Caption, c.textDim, TOP, {0, -590}, {700, 50});
    popup.desc =
        &kit.Label(t, "Desc", "", TextRole::Headline, c.textScore, TOP, {0, -660}, {780, 90});
    GameObject& group = kit.Node(t, "Progress", TOP, {0, -770}, {620, 100});
    popup.progressGroup = &group.GetTransform();
    // The null item means no slots are attached here; the fill and the text go straight into the
    // popup's fields.
    ProgressGroup(kit, group, 600, nullptr, &popup.progressFill, &popup.progressText);
    popup.progressText->SetFontSize(44.0f);
    const IconKind play = IconKind::Play;
    engine::ui::Button& playButton =
        kit.PillButton(t, "Play", "PLAY", c.button, BOTTOM, {0, 150}, {600, 170}, &play);
    auto& menu = playButton.GetGameObject().AddComponent<MenuButton>();
    menu.animator = &kit.AddUiAnimator(playButton.GetGameObject(), "menu_button");
    popup.playButton = &menu;
    // PillButton returns just the button, so its icon is found by the child name "Icon", inactive
    // children included. If the kit named it differently, playButtonImage would be left unset
    // without any message.
    for (Image* image : playButton.GetGameObject().GetComponentsInChildren<Image>(true))
        if (image->GetGameObject().Name() == "Icon") popup.playButtonImage = image;
    LockedSkinPopupUI* p = &popup;
    CloseButton(kit, t).OnClick.Subscribe([p] {
        // A press while the popup is not displayed is ignored, so Hide is not started from that
        // state.
        if (p->Displayed()) p->Hide();
    });
    return popup;
}

// The banner sits one layer below the popups, so an open popup covers it. Its card is no raycast
// target, so it does not catch taps meant for the screen beneath.
void BuildAchievementBanner(UiKit& kit) {
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas("AchievementBanner", Layer::POPUPS - 1);
    auto& helper = root.AddComponent<AnimsHelper>();
    GameObject& card = kit.Node(root.GetTransform(), "Card", TOP, {0, -470}, {900, 300});
    // The lowered alpha does not stop the theme: the later pass compares red, green and blue only,
    // so this still counts as the panel colour.
    kit.AddImage(card, kit.Rounded({900, 300}, 48), c.panel.WithAlpha(0.95f))
        .SetRaycastTarget(false);
    helper.animators.push_back(&kit.AddUiAnimator(card, "banner"));
    auto& popup = root.AddComponent<AchievementPopupUI>();
    popup.timeToDisplay = 3.0f;
    GameObject& slot = kit.Node(card.GetTransform(), "Picture", {0.0f, 0.5f}, {170, 0}, {240, 240});
    // The scale shrinks whatever is placed in the slot as well: 240 shows as 180, from x = 80 to
    // 260 on the card, clear of the texts that begin at 590 - 280 = 310.
    slot.GetTransform().SetLocalScale({0.75f, 0.75f, 1.0f});
    popup.image = &slot.GetTransform();
    popup.title = &kit.Label(card.GetTransform(), "Title", "", TextRole::Headline, c.textScore,
                             {0.0f, 0.5f}, {590, 50}, {560, 90});
    popup.title->SetFontSize(52.0f);
    popup.desc = &kit.Label(card.GetTransform(), "Desc", "", TextRole::Body, c.text, {0.0f, 0.5f},
                            {590, -45}, {560, 80});
}

// Nothing is subscribed here: the equip and close buttons are both handed to the popup component.
// Equip has the default focus.
void BuildHomeAchievementPopup(UiKit& kit) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("HomeAchievementPopup", Layer::POPUPS, {900, 1180});
    engine::Transform& t = panel.card->GetTransform();
    const IconKind check = IconKind::Check;
    engine::ui::Button& equip =
        kit.PillButton(t, "Equip", "EQUIP", c.button, BOTTOM, {0, 150}, {600, 170}, &check);
    equip.SetDefaultFocus(true);
    engine::ui::Button& close = CloseButton(kit, t);
    auto& popup = panel.root->AddComponent<HomeAchievementPopupUI>();
    popup.equipButton = &equip;
    popup.closeButton = &close;
    popup.title =
        &kit.Label(t, "Title", "", TextRole::Headline, c.textScore, TOP, {0, -150}, {700, 100});
    popup.image = &kit.Node(t, "Picture", TOP, {0, -420}, {300, 300}).GetTransform();
    popup.skinName =
        &kit.Label(t, "SkinName", "", TextRole::Title, c.text, TOP, {0, -660}, {780, 120});
    popup.skinName->SetFontSize(80.0f);
    popup.desc = &kit.Label(t, "Desc", "", TextRole::Body, c.textDim, TOP, {0, -770}, {780, 80});
}

}  // namespace

// Expects a panel whose object has no rect, canvas or AnimsHelper yet, since it adds them itself;
// call it once per panel. Results are left in the panel's fields, and the item factories are
// registered before the panel gets their names.
void BuildSkinsScreens(UiKit& kit, SkinsPanelUI& panel) {
    const UiColors& c = kit.Colors();
    RegisterItemTemplates(kit);
    panel.themeItemTemplate = THEME_ITEM;
    panel.ballItemTemplate = BALL_ITEM;

    // The panel's own object is its canvas: a backdrop and the card.
    GameObject& root = panel.GetGameObject();
    root.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<engine::ui::Canvas>().SetSortingOrder(Layer::PANELS + 1);
    root.GetComponent<engine::ui::Canvas>()->SetMatchWidthOrHeight(0.0f);
    auto& helper = root.AddComponent<AnimsHelper>();
    // The backdrop is made before the card so that the card is drawn over it. Each has its own
    // animator in the helper's list, so the dimming fades while the card plays its own clip.
    GameObject& dim = kit.Fill(root.GetTransform(), "Backdrop");
    kit.AddImage(dim, engine::Picture(), Color(0.0f, 0.0f, 0.0f, 0.55f));
    helper.animators.push_back(&kit.AddUiAnimator(dim, "fade"));
    const Vec2 cardSize{900, 1620};
    GameObject& card = kit.Node(root.GetTransform(), "Card", CENTRE, {0, -20}, cardSize);
    kit.AddImage(card, kit.Rounded(cardSize, 48), c.panel);
    helper.animators.push_back(&kit.AddUiAnimator(card, "panel"));
    engine::Transform& t = card.GetTransform();

    kit.Label(t, "Title", "SKINS", TextRole::Title, c.text, TOP, {0, -110}, {600, 130});
    engine::ui::Button& close = CloseButton(kit, t);
    panel.closeButton = &close;
    // This animator is kept out of the helper's list and given to the panel, which can therefore
    // move the close button apart from the card.
    panel.closeButtonAnimator = &kit.AddUiAnimator(close.GetGameObject(), "fade");

    panel.totalSkinText =
        &kit.Label(t, "Count", "0/0", TextRole::Body, c.textScore, TOP, {0, -200}, {400, 60});
    GameObject& bar = kit.Node(t, "CountBar", TOP, {0, -252}, {560, 22});
    // Unlike the bar in ProgressGroup, this track has a palette colour, so the theme pass
    // recolours it along with the fill.
    kit.AddImage(bar, kit.Rounded({560, 22}, 11), c.band).SetRaycastTarget(false);
    GameObject& fill = kit.Fill(bar.GetTransform(), "Fill");
    panel.totalSkinFill = &kit.AddImage(fill, kit.Rounded({560, 22}, 11), c.button);
    panel.totalSkinFill->SetType(Image::Type::Filled);
    panel.totalSkinFill->SetFillMethod(Image::FillMethod::Horizontal);
    panel.totalSkinFill->SetFillOrigin(Image::FillOrigin::Left);
    panel.totalSkinFill->SetRaycastTarget(false);

    // The numbers are the categories SelectCategory expects, 0 for themes and 1 for balls, and
    // must agree with it. At x = -210 and 210 the 400-wide tabs leave a gap of 20 between them.
    SkinsPanelUI* p = &panel;
    Tab(kit, t, "ThemesTab", "THEMES", -210, &panel.themeButtonImage, &panel.themeNotification)
        .OnClick.Subscribe([p] { p->SelectCategory(0); });
    Tab(kit, t, "BallsTab", "BALLS", 210, &panel.ballsButtonImage, &panel.ballNotification)
        .OnClick.Subscribe([p] { p->SelectCategory(1); });

    // The offset is that of the list's centre: -470 - 540 = -1010. The list thus runs from 470 to
    // 1550 below the top of the 1620-high card, starting 34 under the tabs, which end at 370 + 66
    // = 436.
    const Vec2 listAt{0, -470 - LIST_SIZE.y * 0.5f};
    GameObject& themes = kit.Node(t, "ThemeList", TOP, listAt, LIST_SIZE);
    panel.themePanelAnimator = &AddListAnimator(kit, themes);
    // Items are placed by counting this object's children, so nothing but items should be put
    // under it; the same goes for ballsParent.
    panel.themesParent = &themes.GetTransform();
    GameObject& balls = kit.Node(t, "BallList", TOP, listAt, LIST_SIZE);
    panel.ballsPanelAnimator = &AddListAnimator(kit, balls);
    panel.ballsParent = &balls.GetTransform();

    // The locked-skin popup is the one the panel holds a pointer to; the banner and the home popup
    // are built on their own and not linked to it.
    panel.lockedSkinPopup = &BuildLockedPopup(kit);
    BuildAchievementBanner(kit);
    BuildHomeAchievementPopup(kit);
}

}  // namespace hexfall
