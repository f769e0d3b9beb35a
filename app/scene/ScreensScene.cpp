/*
 * Creates the whole interface when the scene is built: one function per screen makes a canvas or a
 * modal panel, fills it through UiKit, and then stores pointers to the finished widgets in the
 * screen's component. From then on the components run the screens; what is wired here is mainly
 * the clicks of the match lesson, the licence and the rating prompt. BuildScreens calls the
 * builders and last arranges how the falling balls and the canvases overlap. Positions are offsets
 * from an anchor in the parent, with y growing upwards, so an offset from the top is negative.
 */
#include "app/scene/ScreensScene.h"

#include <string>

#include "app/scene/DebugConsoleScene.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "app/scene/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/TagsManager.h"
#include "hexfall/Version.h"
#include "screens/AnimsHelper.h"
#include "screens/CLUF.h"
#include "screens/GameOverUI.h"
#include "screens/HomeUI.h"
#include "screens/InGameTutoUI.h"
#include "screens/InGameUI.h"
#include "screens/MenuButton.h"
#include "screens/NewColorUI.h"
#include "screens/PauseUI.h"
#include "screens/PleaseWaitPopup.h"
#include "screens/RateThisApp.h"
#include "screens/ReviveUI.h"
#include "screens/TutoManager.h"
#include "screens/TutoMatchUI.h"
#include "screens/UIBorder.h"
#include "screens/UIManager.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::IconKind;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Text;

// Canvas heights below are worked out for a screen this tall; the HUD gets the same number, to
// rescale its bands from it.
constexpr float REFERENCE_HEIGHT = 1920.0f;
// Anchors as fractions of the parent, (0, 0) being its bottom left. A node's position is that of
// its own centre: a 132 tall button at 122 above BOTTOM spans 56 to 188.
const Vec2 CENTRE{0.5f, 0.5f};
const Vec2 TOP{0.5f, 1.0f};
const Vec2 BOTTOM{0.5f, 0.0f};

/// Gives the rectangle of `o` a pivot at its top (or bottom) edge, stretched across its parent.
void Band(GameObject& o, bool top, float height) {
    // Both y anchors are equal, so the size delta's y is the height itself, while the x anchors
    // span the parent and a delta of 0 means its full width. With the pivot on the screen's edge,
    // a later change of height moves only the inner edge.
    auto* rect = o.GetComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
    rect->SetPivot({0.5f, top ? 1.0f : 0.0f});
    rect->SetSizeDelta({0.0f, height});
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

/// The settings JSON of the game, with its legal addresses.
std::string Setting(SceneAssets& assets, const char* key) {
    // A file that fails to load, or that does not hold a JSON object, gives an empty string, so a
    // caller cannot tell it from an empty setting.
    auto loaded = assets.Files().LoadJson("Services/legal");
    if (!loaded || !loaded.Value().is_object()) return {};
    return TuningValue(loaded.Value(), key, std::string());
}

// The widgets come first and HomeUI last, because the component is filled with pointers to them.
// Everything that should move with the panel animation hangs under "Content", not under the canvas
// root.
void BuildHome(UiKit& kit) {
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas("Home", Layer::HOME);
    auto& helper = root.AddComponent<AnimsHelper>();
    GameObject& content = kit.Fill(root.GetTransform(), "Content");
    helper.animators.push_back(&kit.AddUiAnimator(content, "panel"));
    engine::Transform& t = content.GetTransform();

    // The field is empty at home: a veil of the background keeps the screen calm.
    GameObject& veil = kit.Fill(t, "Veil");
    // An empty picture makes a plain coloured rectangle. It covers the screen, so it must not be a
    // raycast target, or it could take taps meant for what lies below.
    kit.AddImage(veil, engine::Picture(), Color(0.04f, 0.05f, 0.13f, 0.6f)).SetRaycastTarget(false);

    // A small cluster of bubbles above the name.
    const Color bubbles[] = {
        {1.0f, 0.36f, 0.45f}, {0.27f, 0.66f, 1.0f}, {1.0f, 0.8f, 0.24f}, {0.33f, 0.88f, 0.62f}};
    // A honeycomb of seven: neighbours in a row are 120 apart, the rows above and below are
    // shifted by half of that, and 104 is 120 times 0.866, so all neighbours are equally far
    // apart. At 112 across, the balls leave a gap of 8.
    const Vec2 cells[] = {{-120, 0}, {0, 0},      {120, 0},  {-60, 104},
                          {60, 104}, {-60, -104}, {60, -104}};
    for (int i = 0; i < 7; ++i) {
        GameObject& b = kit.Node(t, "Bubble", TOP, cells[i] + Vec2{0.0f, -420.0f}, {112, 112});
        // Stepping by 3 modulo 4 gives the colours 0, 3, 2, 1, 0, 3, 2, so all four appear among
        // the seven balls.
        kit.AddImage(b, kit.Assets().Art().Sphere(128), bubbles[(i * 3) % 4])
            .SetRaycastTarget(false);
    }
    kit.Label(t, "Title", "HEXFALL", TextRole::Title, c.text, TOP, {0, -660}, {1000, 140})
        .SetFontSize(128.0f);
    kit.Label(t, "Tagline", "Aim. Match. Bring them down.", TextRole::Body, c.textDim, TOP,
              {0, -760}, {1000, 70});

    // Caption and number share one node, which HomeUI receives as `bestContainer`, so both can be
    // treated as one.
    GameObject& best = kit.Node(t, "Best", CENTRE, {0, 30}, {700, 260});
    kit.Label(best.GetTransform(), "Caption", "BEST", TextRole::Body, c.textDim, TOP, {0, -30},
              {600, 60});
    Text& bestText = kit.Label(best.GetTransform(), "Score", "0", TextRole::Display, c.textScore,
                               BOTTOM, {0, 85}, {700, 170});

    // PillButton takes its icon by address, so the kind needs a named variable; buttons without an
    // icon leave the argument out.
    const IconKind play = IconKind::Play;
    Button& playButton =
        kit.PillButton(t, "Play", "PLAY", c.button, CENTRE, {0, -230}, {600, 190}, &play);
    // A screen here gives the default focus to one button at most; a second call on the same
    // screen would compete with this one.
    playButton.SetDefaultFocus(true);
    // Shown only while a kept run waits: it then takes the top of play's place and play sits
    // under it, both full width and 136 tall (the style's 132 and more), 24 apart, between the
    // best score and the round buttons.
    Button& continueButton =
        kit.PillButton(t, "Continue", "CONTINUE", c.button, CENTRE, {0, -192}, {760, 136});
    for (Text* label : continueButton.GetGameObject().GetComponentsInChildren<Text>())
        label->SetFontSize(52.0f);  // room for "CONTINUE · WAVE 123"
    // Starts hidden; HomeUI gets the pointer below and the run keeper from BuildRun.
    continueButton.GetGameObject().SetActive(false);

    // The round buttons: skins, leaderboard, sound.
    const float row = -520.0f, gap = 210.0f, size = 150.0f;
    // `gap` is measured between centres: buttons of 150 at -210, 0 and 210 leave 60 between their
    // edges.
    Button& skins = kit.RoundButton(t, "Skins", IconKind::Palette, c.buttonQuiet, c.icon, CENTRE,
                                    {-gap, row}, size);
    // Anchored to the button's top right corner and 18 inside it, so the 60 wide badge sticks out
    // by 12 on both sides. The star is its child and goes wherever the badge goes.
    GameObject& badge = kit.Node(skins.GetTransform(), "Badge", {1.0f, 1.0f}, {-18, -18}, {60, 60});
    kit.AddImage(badge, kit.Assets().Art().Disc(64), c.danger).SetRaycastTarget(false);
    GameObject& star = kit.Node(badge.GetTransform(), "Star", CENTRE, {0, 0}, {38, 38});
    kit.AddImage(star, kit.Icon(IconKind::Star), c.text).SetRaycastTarget(false);

    Button& leaderboard = kit.RoundButton(t, "Leaderboard", IconKind::Leaderboard, c.buttonQuiet,
                                          c.icon, CENTRE, {0, row}, size);
    // HomeUI takes this button as a MenuButton, not as a plain Button, so the component and its
    // animator are added here.
    auto& menuButton = leaderboard.GetGameObject().AddComponent<MenuButton>();
    menuButton.animator = &kit.AddUiAnimator(leaderboard.GetGameObject(), "menu_button");

    Button& sound = kit.RoundButton(t, "Sound", IconKind::SoundOn, c.buttonQuiet, c.icon, CENTRE,
                                    {gap, row}, size);

    // What the last load of the profile has to tell (a damaged save restored, say), or a score
    // the server refused: at the top, between the two corner buttons and above the logo, where
    // it covers nothing; the bottom holds the daily challenge. The more-games button and its
    // badge are wider than the settings button, so the notice sits a little left of centre.
    const Vec2 noticeSize{556, 180};
    // On a screen 1080 wide the notice starts at 540 - 26 - 278 = 236 from the left, and the
    // settings button ends at 123 + 75 = 198, which leaves 38 between them.
    GameObject& notice = kit.Node(t, "Notice", TOP, {-26, -148}, noticeSize);
    kit.AddImage(notice, kit.Rounded(noticeSize, 40), c.danger.WithAlpha(0.9f))
        .SetRaycastTarget(false);
    Text& noticeText = kit.Label(notice.GetTransform(), "Text", "", TextRole::Caption, c.text,
                                 CENTRE, {0, 0}, {noticeSize.x - 48, noticeSize.y - 24});
    // The text arrives at run time and can be long, so it wraps inside the box, which is 24
    // narrower than the plate on each side.
    noticeText.SetWrap(true);

    // The small print: which version this is (a name and a number, the same in every language),
    // under the daily's line and clear of the bottom edge's bar.
    Text& version = kit.Label(t, "Version", std::string("Hexfall ") + VERSION, TextRole::Body,
                              c.textDim, BOTTOM, {0, 78}, {600, 40});
    version.SetFontSize(26.0f);
    version.SetTranslatable(false);

    // The more-games corner button belongs to the home screen and leaves with it; the settings
    // sit in the other top corner, their centre level with its.
    BuildMoreGamesButton(kit.GetScene(), kit.Assets(), t);
    // Centred 123 from the left and 150 wide, so its edge is 48 from the screen's side.
    Button& settings = kit.RoundButton(t, "Settings", IconKind::Gear, c.buttonQuiet, c.icon,
                                       {0.0f, 1.0f}, {123, -148}, 150);

    auto& home = root.AddComponent<HomeUI>();
    home.playButton = &playButton;
    home.continueButton = &continueButton;
    home.skinsButton = &skins;
    home.soundButton = &sound;
    home.settingsButton = &settings;
    home.leaderboardButton = &menuButton;
    home.bestText = &bestText;
    home.bestContainer = &best;
    home.themeNotification = badge.GetComponent<engine::ui::Image>();
    // The last image under the button is taken to be its icon, the one the two sprites below are
    // for. An image added to the button after the icon would be picked instead.
    home.soundImage = sound.GetGameObject().GetComponentsInChildren<engine::ui::Image>(true).back();
    home.soundOnSprite = kit.Icon(IconKind::SoundOn);
    home.soundOffSprite = kit.Icon(IconKind::SoundOff);
    home.noticeText = &noticeText;
    home.noticeContainer = &notice;
}

// Lays out the HUD from the field's frame: world heights are turned into canvas heights for the
// bands, and the wave counter, the pause button and the record banner are placed by those bands.
// The celebration is not on the canvas but stands in the world at the matching height.
void BuildHud(UiKit& kit, SceneAssets& assets, const FieldFrame& field) {
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas("InGame", Layer::HUD);
    auto& hud = root.AddComponent<InGameUI>();
    // The fade sits on the root, the object that also carries InGameUI, so it covers the whole
    // HUD.
    kit.AddUiAnimator(root, "fade");
    hud.referenceHeight = REFERENCE_HEIGHT;

    // Bands cover the screen from its edges to the field's first and last rows; their heights
    // are those of the reference screen, and the HUD stretches them to the real framing.
    const float s0 =
        CameraScaleManager::OrthoSizeFor(field.viewWidth, field.height, 1080.0f, 1920.0f);
    // World heights. `s0` is half the view's height and the view is taken as centred on y = 0, so
    // its edges are at s0 and -s0. `bottom` is one row above the field's lower edge.
    const float top = field.centreY + field.height * 0.5f;
    const float bottom = field.centreY - field.height * 0.5f + field.pitchY;
    // The band ends half a row above the first row's centres, so the whole row shows.
    const float topHeight = REFERENCE_HEIGHT * (s0 - top - field.pitchY * 0.5f) / (2.0f * s0);
    // The share of the view below the field, scaled to the canvas. If s0 were 10 and `bottom` -5,
    // it would be 1920 * 5 / 20 = 480.
    const float bottomHeight = REFERENCE_HEIGHT * (bottom + s0) / (2.0f * s0);
    GameObject& upBand = kit.Fill(root.GetTransform(), "TopBand");
    Band(upBand, true, topHeight);
    kit.AddImage(upBand, engine::Picture(), c.band).SetRaycastTarget(false);
    GameObject& bottomBand = kit.Fill(root.GetTransform(), "BottomBand");
    Band(bottomBand, false, bottomHeight);
    // The lower band has no visible colour, but its rectangle is still needed: InGameUI receives
    // it just below.
    kit.AddImage(bottomBand, engine::Picture(), c.band.WithAlpha(0.0f)).SetRaycastTarget(false);
    hud.upBgContainer = upBand.GetComponent<engine::ui::RectTransform>();
    hud.bottomBgContainer = bottomBand.GetComponent<engine::ui::RectTransform>();

    // The wave counter: "WAVE" and the number side by side, in the middle of the band.
    kit.Label(upBand.GetTransform(), "WaveCaption", "WAVE", TextRole::Body, c.textDim, CENTRE,
              {-95, -2}, {200, 70})
        .SetAlignment(engine::ui::TextAnchor::MiddleRight);
    // The caption's box ends at 5 and is aligned right, the number's box starts at 25 and is
    // aligned left. The gap between them therefore stays 20 however many digits the wave has.
    hud.wavesCountText = &kit.Label(upBand.GetTransform(), "Waves", "1", TextRole::Title, c.text,
                                    CENTRE, {175, 0}, {300, 120});
    hud.wavesCountText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    hud.wavesCountText->SetFontSize(84.0f);

    // 66 is half the button, so its right edge keeps 48 from the screen's side.
    Button& pause = kit.RoundButton(upBand.GetTransform(), "Pause", IconKind::Pause, c.buttonQuiet,
                                    c.icon, {1.0f, 0.5f}, {-48 - 66, 0}, 132);
    hud.pauseButton = &pause;
    pause.SetPrompt({"ESC", "START"});
    hud.pauseButtonAnimator = &kit.AddUiAnimator(pause.GetGameObject(), "fade");

    // The new best shows in the band, over the wave counter it is about, never over the rows
    // the player aims at; narrow enough to leave the daily's tag at the band's left uncovered.
    const Vec2 bannerSize{340, std::min(104.0f, topHeight - 24.0f)};
    // Centred in the top band. When the band is low the banner shrinks with it: a band of 100
    // gives a height of 76, with 12 free above and below.
    GameObject& banner = kit.Node(root.GetTransform(), "NewBest", TOP,
                                  {0, -topHeight * 0.5f}, bannerSize);
    kit.AddImage(banner, kit.Rounded(bannerSize, bannerSize.y * 0.5f), c.button)
        .SetRaycastTarget(false);
    Text& bannerText = kit.Label(banner.GetTransform(), "Text", "NEW BEST!", TextRole::Headline,
                                 c.onButton, CENTRE, {0, 0}, bannerSize - Vec2{24, 8});
    bannerText.SetFontSize(50.0f);
    // The label may come with a Shadow; on the coloured plate it is switched off. The test allows
    // for a label that has none.
    if (auto* s = bannerText.GetGameObject().GetComponent<engine::ui::Shadow>())
        s->SetEnabled(false);
    hud.newBestAnimator = &kit.AddUiAnimator(banner, "banner");

    // The celebration bursts from the band's lower edge, under the banner.
    GameObject& vfx = kit.GetScene().CreateObject("NewBestFx");
    // This is the world height at which `topHeight` ends, half a row above the first row's
    // centres, so the burst starts on the band's edge as it is on the reference screen.
    vfx.GetTransform().SetPosition({0.0f, top + field.pitchY * 0.5f, 0.0f});
    hud.vfxNewBest = &AddBurst(vfx, assets.Art(), 60, 6.0f, 0.35f, Order::TEXTS + 10);
    // Two start colours with `randomColor` on: the particles mix the banner's own colour with a
    // red.
    hud.vfxNewBest->Settings().startColor = c.button;
    hud.vfxNewBest->Settings().startColor2 = Color(1.0f, 0.36f, 0.45f);
    hud.vfxNewBest->Settings().randomColor = true;
}

// Announces a new colour one layer above the hint cards, as it can be on screen together with the
// colour lesson. The title is animated with the content, while the bubble hangs directly under the
// root for NewColorUI to move.
void BuildNewColor(UiKit& kit) {
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas("NewColor", Layer::TUTORIAL + 1);
    auto& helper = root.AddComponent<AnimsHelper>();
    GameObject& content = kit.Fill(root.GetTransform(), "Content");
    helper.animators.push_back(&kit.AddUiAnimator(content, "banner"));
    auto& announce = root.AddComponent<NewColorUI>();
    // Above the colour lesson's card, which comes in with it (its top edge at 45).
    Text& title = kit.Label(content.GetTransform(), "Title", "NEW COLOUR!", TextRole::Title, c.text,
                            CENTRE, {0, 330}, {1000, 130});
    announce.titleText = &title;
    // The flying bubble is not under the animated content, so its flight is its own.
    GameObject& bubble = kit.Node(root.GetTransform(), "Bubble", CENTRE, {0, 160}, {180, 180});
    // The pieces are stacked without touching: the title's box ends at 265, the bubble spans 250
    // to 70, and the lesson's card begins at 45.
    announce.bubbleImage = &kit.AddImage(bubble, kit.Assets().Art().Sphere(128), c.text);
    announce.bubbleImage->SetRaycastTarget(false);
    // Neither the title nor the bubble takes taps, so the player can go on aiming during the
    // announcement.
    title.SetRaycastTarget(false);
}

// The pause panel: three wide buttons in a column, with the settings in the card's corner. The
// clicks are left to PauseUI, which gets the buttons here.
void BuildPause(UiKit& kit) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("Pause", Layer::PANELS, {900, 1040});
    // This is the only panel built here that turns off the helper's automatic deactivation; keep
    // that in mind when copying its set-up to another panel.
    panel.animsHelper->SetAutoDeactivate(false);
    engine::Transform& t = panel.card->GetTransform();
    kit.Label(t, "Title", "PAUSE", TextRole::Title, c.text, TOP, {0, -130}, {800, 130});
    const IconKind play = IconKind::Play, retry = IconKind::Retry, home = IconKind::Home;
    auto& pause = panel.root->AddComponent<PauseUI>();
    // The three pills are 160 tall and 190 apart, which leaves 30 between them.
    pause.playButton =
        &kit.PillButton(t, "Resume", "RESUME", c.button, CENTRE, {0, 140}, {640, 160}, &play);
    pause.playButton->SetDefaultFocus(true);
    pause.retryButton =
        &kit.PillButton(t, "Retry", "RETRY", c.button2, CENTRE, {0, -50}, {640, 160}, &retry);
    pause.homeButton =
        &kit.PillButton(t, "Home", "HOME", c.buttonQuiet, CENTRE, {0, -240}, {640, 160}, &home);
    // Every pill in the quiet colour is passed through QuietInk, here and on the other screens; a
    // new quiet pill needs the same call.
    kit.QuietInk(*pause.homeButton);
    pause.settingsButton = &kit.RoundButton(t, "Settings", IconKind::Gear, c.buttonQuiet, c.icon,
                                            {1.0f, 1.0f}, {-100, -100}, 132);
    kit.Label(t, "Hint", "Tap anywhere to resume", TextRole::Caption, c.textDim, BOTTOM, {0, 70},
              {800, 50});
}

// Offers to go on after a death while a gauge runs down. ReviveUI gets the gauge, the numbers, the
// two buttons and the notice that stands in for the first button when there is no connection.
void BuildRevive(UiKit& kit, SceneAssets& assets) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("Revive", Layer::PANELS, {900, 1240});
    engine::Transform& t = panel.card->GetTransform();
    auto& revive = panel.root->AddComponent<ReviveUI>();
    // Long enough to choose, short enough that a death does not drag: the gauge's four pulses.
    revive.secondsToWait = 4.0f;
    kit.Label(t, "Title", "CONTINUE?", TextRole::Title, c.text, TOP, {0, -120}, {800, 130});

    GameObject& gauge = kit.Node(t, "Gauge", TOP, {0, -420}, {360, 360});
    // Two rings share the same centre: this thin one is the fixed track, and the thicker one added
    // after it shows the time over it.
    kit.AddImage(gauge, assets.Art().Ring(256, 12.0f), c.band).SetRaycastTarget(false);
    GameObject& fill = kit.Fill(gauge.GetTransform(), "Fill");
    auto& fillImage = kit.AddImage(fill, assets.Art().Ring(256, 26.0f), c.button);
    // A radial fill starting at the top lets the ring be shown in part by its fill amount alone,
    // so the countdown needs no further pictures.
    fillImage.SetType(engine::ui::Image::Type::Filled);
    fillImage.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    fillImage.SetFillOrigin(engine::ui::Image::FillOrigin::Top);
    fillImage.SetRaycastTarget(false);
    revive.countdownImage = &fillImage;
    revive.countdownGauge = &gauge;
    // Named a score, but the caption under it says WAVE: the number shown is the wave.
    revive.currentScore = &kit.Label(gauge.GetTransform(), "Score", "1", TextRole::Display,
                                     c.textScore, CENTRE, {0, 10}, {320, 170});
    revive.currentScore->SetFontSize(120.0f);
    kit.Label(gauge.GetTransform(), "Caption", "WAVE", TextRole::Caption, c.textDim, CENTRE,
              {0, -80}, {300, 50});

    GameObject& bestRow = kit.Node(t, "BestRow", TOP, {0, -660}, {700, 70});
    kit.Label(bestRow.GetTransform(), "Caption", "BEST", TextRole::Body, c.textDim, CENTRE,
              {-70, 0}, {200, 70});
    revive.highScore = &kit.Label(bestRow.GetTransform(), "Best", "0", TextRole::Headline, c.text,
                                  CENTRE, {90, 0}, {240, 70});

    const IconKind video = IconKind::Video;
    Button& cont =
        kit.PillButton(t, "Continue", "REVIVE", c.button, BOTTOM, {0, 330}, {680, 170}, &video);
    cont.SetDefaultFocus(true);
    // ReviveUI takes a MenuButton here, with its own animator, while the button for leaving is
    // handed over as a plain Button.
    auto& menu = cont.GetGameObject().AddComponent<MenuButton>();
    menu.animator = &kit.AddUiAnimator(cont.GetGameObject(), "menu_button");
    revive.continueButton = &menu;

    // Placed at the same spot as REVIVE and about as large, so the two cover each other if both
    // are active. ReviveUI holds both pointers to choose between them.
    GameObject& offline = kit.Node(t, "NoConnection", BOTTOM, {0, 330}, {700, 170});
    GameObject& offlineIcon =
        kit.Node(offline.GetTransform(), "Icon", {0.0f, 0.5f}, {70, 0}, {80, 80});
    kit.AddImage(offlineIcon, kit.Icon(IconKind::Cross), c.danger).SetRaycastTarget(false);
    kit.Label(offline.GetTransform(), "Text", "No connection: waiting…", TextRole::Body, c.danger,
              CENTRE, {40, 0}, {560, 120});
    revive.connectionTr = &offline;

    Button& leave =
        kit.PillButton(t, "Leave", "NO THANKS", c.buttonQuiet, BOTTOM, {0, 130}, {560, 140});
    kit.QuietInk(leave);
    // Going back means declining: the back action is bound to NO THANKS, while the default focus
    // is on REVIVE.
    leave.SetBackAction(true);
    revive.leaveButton = &leave;
}

// The closing card has no buttons: its hint invites a tap, and GameOverUI handles that as well as
// the time limit. The record badge is a node of its own, so it can be animated apart from the
// rest.
void BuildGameOver(UiKit& kit) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("GameOver", Layer::PANELS, {900, 1100});
    engine::Transform& t = panel.card->GetTransform();
    auto& over = panel.root->AddComponent<GameOverUI>();
    // The card shows a second after the run ends (a tap goes home at once); three seconds to
    // read it, then home by itself.
    over.maxWaitTime = 4.0f;
    kit.Label(t, "Title", "GAME OVER", TextRole::Title, c.text, TOP, {0, -130}, {840, 130});
    kit.Label(t, "WaveCaption", "WAVE", TextRole::Body, c.textDim, TOP, {0, -270}, {600, 60});
    over.scoreText =
        &kit.Label(t, "Score", "1", TextRole::Display, c.textScore, TOP, {0, -400}, {800, 180});
    GameObject& bestRow = kit.Node(t, "BestRow", TOP, {0, -580}, {700, 80});
    kit.Label(bestRow.GetTransform(), "Caption", "BEST", TextRole::Body, c.textDim, CENTRE,
              {-80, 0}, {200, 70});
    over.bestText = &kit.Label(bestRow.GetTransform(), "Best", "0", TextRole::Headline, c.text,
                               CENTRE, {90, 0}, {260, 80});

    // The star sits in the badge's rounded end, a clear gap before the words.
    GameObject& record = kit.Node(t, "NewRecord", TOP, {0, -740}, {640, 120});
    kit.AddImage(record, kit.Rounded({640, 120}, 60), c.danger).SetRaycastTarget(false);
    GameObject& recordStar =
        kit.Node(record.GetTransform(), "Star", {0.0f, 0.5f}, {68, 0}, {64, 64});
    kit.AddImage(recordStar, kit.Icon(IconKind::Star), c.text).SetRaycastTarget(false);
    // The star spans 36 to 100 from the badge's left end, and this box starts at 320 + 50 - 250 =
    // 120, so the words cannot run into it.
    kit.Label(record.GetTransform(), "Text", "NEW RECORD!", TextRole::Headline, c.text, CENTRE,
              {50, 0}, {500, 110})
        .SetFontSize(56.0f);
    // The animator is on the badge itself, so the plate, the star and the words move together.
    over.newRecordAnimator = &kit.AddUiAnimator(record, "badge");

    kit.Label(t, "Hint", "Tap to continue", TextRole::Caption, c.textDim, BOTTOM, {0, 80},
              {800, 50});
}

/// A hint card over the field that never takes the finger meant for the launcher.
template <class Hint>
Hint& BuildHint(UiKit& kit, const std::string& name, const std::string& title,
                const std::string& body, float y, float displayTime) {
    // `Hint` must be a component with a public `displayTime`, in seconds. `y` is the height of the
    // card's centre from the middle of the screen. BuildTutorial later finds the parts by the
    // names "Card", "Title" and "Body" and takes the card as the root's first child, so names and
    // order matter.
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas(name, Layer::TUTORIAL);
    auto& helper = root.AddComponent<AnimsHelper>();
    GameObject& card = kit.Node(root.GetTransform(), "Card", CENTRE, {0, y}, {900, 330});
    kit.AddImage(card, kit.Rounded({900, 330}, 48), c.panel.WithAlpha(0.92f))
        .SetRaycastTarget(false);
    helper.animators.push_back(&kit.AddUiAnimator(card, "panel"));
    kit.Label(card.GetTransform(), "Title", title, TextRole::Headline, c.textScore, TOP, {0, -70},
              {820, 80});
    Text& text = kit.Label(card.GetTransform(), "Body", body, TextRole::Body, c.text, TOP,
                           {0, -200}, {820, 150});
    text.SetWrap(true);
    auto& hint = root.AddComponent<Hint>();
    hint.displayTime = displayTime;
    return hint;
}

// Makes the three lessons and hands them to TutoManager. Two are plain hint cards; the colour
// lesson is extended here with buttons and a second size for its card.
void BuildTutorial(UiKit& kit) {
    auto& manager = kit.GetScene().CreateObject("Tutorial").AddComponent<TutoManager>();
    manager.startTuto = &BuildHint<InGameTutoUI>(
        kit, "TutoStart", "DRAG TO AIM", "Hold above the launcher, aim, and let go to fire.",
        -200.0f, 10.0f);
    // Keys and pads aim and fire their own way: the first hint says how, for what is in use.
    auto saysControls = [&](const char* child, std::string keys, std::string pad) {
        // Both lookups are used without a check, so the names must be those BuildHint gives its
        // nodes.
        engine::Transform* node = manager.startTuto->GetTransform().Find("Card")->Find(child);
        auto& says = node->GetGameObject().AddComponent<engine::ui::DeviceText>();
        says.label = node->GetGameObject().GetComponent<Text>();
        // The wording for a pointer is read back from the label, so it is written only once, in
        // the call to BuildHint above.
        says.pointer = says.label->GetText();
        says.keys = std::move(keys);
        says.pad = std::move(pad);
    };
    saysControls("Title", "TURN TO AIM", "TURN TO AIM");
    saysControls("Body", "Turn with \u2190 \u2192 or A and D (Shift: finely), fire with Space.",
                 "Turn with the left stick (the right one finely), fire with A.");
    auto& match = BuildHint<TutoMatchUI>(
        kit, "TutoMatch", "MATCH THE COLOUR",
        "A ball of a bubble's colour lowers its whole group at once.", -120.0f, 10.0f);
    // Its two buttons come in after two seconds: got it, and close. The card holds the text
    // alone until then and grows downwards, from its top edge, to take them in.
    GameObject& card = match.GetGameObject().GetTransform().Children()[0]->GetGameObject();
    const UiColors& c = kit.Colors();
    auto* cardRect = card.GetComponent<engine::ui::RectTransform>();
    const engine::Vec2 textOnly = cardRect->SizeDelta();
    // Moving the pivot from the centre to the top would shift the card, so its position rises by
    // half its height: -120 + 165 = 45. Growing from 330 to 490 then leaves the top at 45 and
    // lowers the bottom edge from -285 to -445.
    cardRect->SetPivot(TOP);
    cardRect->SetAnchoredPosition(cardRect->AnchoredPosition() + engine::Vec2{0, textOnly.y / 2});
    match.card = card.GetComponent<engine::ui::Image>();
    match.textOnlySize = textOnly;
    match.withButtonsSize = {textOnly.x, 490};
    // One picture per size, both with a corner radius of 48, so the corners need not be stretched
    // when the card grows.
    match.textOnlyPicture = kit.Rounded(textOnly, 48);
    match.withButtonsPicture = kit.Rounded(match.withButtonsSize, 48);
    const IconKind check = IconKind::Check;
    // The panel's padding under them.
    Button& ok = kit.PillButton(card.GetTransform(), "GotIt", "GOT IT", c.button, BOTTOM,
                                {-80, 56 + 66}, {440, 132}, &check);
    // Like GOT IT, anchored to the card's bottom edge, so it follows that edge. On the grown card
    // the buttons start 302 below the top, and the body's box ends at 275; on the small card they
    // would lie over the text.
    Button& close = kit.RoundButton(card.GetTransform(), "Close", IconKind::Cross, c.buttonQuiet,
                                    c.icon, BOTTOM, {270, 56 + 66}, 132);
    ok.SetDefaultFocus(true);
    close.SetBackAction(true);
    match.playButtonAnimator = &kit.AddUiAnimator(ok.GetGameObject(), "badge");
    match.closeButtonAnimator = &kit.AddUiAnimator(close.GetGameObject(), "badge");
    TutoMatchUI* panel = &match;
    // Both buttons do the same: they hide the lesson. The handlers hold a pointer to a component
    // on the same canvas as the buttons.
    ok.OnClick.Subscribe([panel] { panel->Hide(); });
    close.OnClick.Subscribe([panel] { panel->Hide(); });
    manager.colorMatchingTuto = &match;
    manager.notMatchingColorTuto = &BuildHint<InGameTutoUI>(
        kit, "TutoOtherColour", "OTHER COLOURS",
        "A ball of another colour lowers only the bubble it hits.", -200.0f, 8.0f);
}

// The terms screen. It sits on a layer of its own, and its links call methods of CLUF through a
// small table, so another document needs one more row and a method to open it.
void BuildLicence(UiKit& kit, engine::Platform& platform) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("Licence", Layer::LICENCE, {900, 1180});
    engine::Transform& t = panel.card->GetTransform();
    auto& cluf = panel.root->AddComponent<CLUF>();
    cluf.platform = &platform;
    // Read once while building; if the settings cannot be read, the addresses stay empty.
    cluf.PRIVACY_POLICY = Setting(kit.Assets(), "privacyPolicy");
    cluf.TERMS_OF_USE = Setting(kit.Assets(), "termsOfUse");
    cluf.EULA = Setting(kit.Assets(), "eula");
    kit.Label(t, "Title", "WELCOME!", TextRole::Title, c.text, TOP, {0, -130}, {840, 130});
    Text& body = kit.Label(t, "Body",
                           "Before you play, please read our terms. By tapping Accept you agree "
                           "to them.",
                           TextRole::Body, c.text, TOP, {0, -320}, {780, 200});
    body.SetWrap(true);
    struct Link {
        const char* name;
        const char* label;
        // A pointer to a member function, so one loop can wire every link to its own method.
        void (CLUF::*open)();
        float y;
    };
    // 132 tall, the style's 24 between them.
    const Link links[] = {{"Privacy", "Privacy policy", &CLUF::PrivacyPolicy, -500},
                          {"Terms", "Terms of use", &CLUF::TermsOfUse, -656},
                          {"Eula", "Licence agreement", &CLUF::Eula, -812}};
    CLUF* licence = &cluf;
    for (const Link& link : links) {
        Button& b =
            kit.PillButton(t, link.name, link.label, c.buttonQuiet, TOP, {0, link.y}, {620, 132});
        kit.QuietInk(b);
        for (auto* label : b.GetGameObject().GetComponentsInChildren<Text>(true))
            label->SetFontSize(44.0f);
        // Copied out of the table because `links` is gone by the time the player taps.
        auto open = link.open;
        b.OnClick.Subscribe([licence, open] { (licence->*open)(); });
    }
    const IconKind check = IconKind::Check;
    Button& accept =
        kit.PillButton(t, "Accept", "ACCEPT", c.button, BOTTOM, {0, 130}, {620, 170}, &check);
    accept.SetDefaultFocus(true);
    accept.OnClick.Subscribe([licence] {
        // A tap counts only while the screen says it is displayed, so one that lands outside that
        // time accepts nothing.
        if (licence->Displayed()) licence->Accept();
    });
}

// The rating prompt: five stars for decoration and three answers, each passed on to its own method
// of RateThisApp. The platform is kept as a pointer and must outlive the prompt.
void BuildRate(UiKit& kit, engine::Platform& platform) {
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("Rate", Layer::POPUPS, {900, 1060});
    engine::Transform& t = panel.card->GetTransform();
    auto& rate = panel.root->AddComponent<RateThisApp>();
    rate.platform = &platform;
    kit.Label(t, "Title", "ENJOYING IT?", TextRole::Title, c.text, TOP, {0, -130}, {840, 130});
    for (int i = 0; i < 5; ++i) {
        // Centres at -240, -120, 0, 120 and 240; at 100 wide the stars are 20 apart. They are
        // pictures only and take no taps.
        GameObject& s = kit.Node(t, "Star", TOP, {-240.0f + 120.0f * i, -290}, {100, 100});
        kit.AddImage(s, kit.Icon(IconKind::Star), c.textScore).SetRaycastTarget(false);
    }
    Text& body = kit.Label(t, "Body", "A rating on the store helps us a lot. Thank you!",
                           TextRole::Body, c.text, TOP, {0, -440}, {780, 140});
    body.SetWrap(true);
    RateThisApp* prompt = &rate;
    const IconKind star = IconKind::Star;
    // From the bottom: the panel's padding (56), then each button 24 above the next.
    Button& yes =
        kit.PillButton(t, "RateNow", "RATE", c.button, BOTTOM, {0, 456}, {620, 160}, &star);
    // Counted from the card's bottom, NO THANKS spans 56 to 188, this one 212 to 352, and RATE 376
    // to 536. Changing one height means moving the buttons above it.
    Button& later = kit.PillButton(t, "Later", "LATER", c.button2, BOTTOM, {0, 282}, {620, 140});
    Button& no =
        kit.PillButton(t, "NoThanks", "NO THANKS", c.buttonQuiet, BOTTOM, {0, 122}, {620, 132});
    kit.QuietInk(no);
    yes.SetDefaultFocus(true);
    // Going back counts as NO THANKS, which closes the prompt, and not as LATER.
    no.SetBackAction(true);
    yes.OnClick.Subscribe([prompt] {
        // All three answers are ignored unless the prompt is displayed, so a tap that comes too
        // early or too late has no effect.
        if (prompt->Displayed()) prompt->Rate();
    });
    later.OnClick.Subscribe([prompt] {
        if (prompt->Displayed()) prompt->RemindMeLater();
    });
    no.OnClick.Subscribe([prompt] {
        if (prompt->Displayed()) prompt->Close();
    });
}

// A waiting notice on its own layer, with a dimmed backdrop behind a small card. It has no
// buttons, so the player cannot dismiss it from here.
void BuildPleaseWait(UiKit& kit) {
    const UiColors& c = kit.Colors();
    GameObject& root = kit.Canvas("PleaseWait", Layer::WAIT);
    GameObject& dim = kit.Fill(root.GetTransform(), "Backdrop");
    // Unlike the decorative pictures of the other screens, this one is left as a raycast target,
    // so it can stop taps from reaching what lies below.
    kit.AddImage(dim, engine::Picture(), Color(0.0f, 0.0f, 0.0f, 0.55f));
    GameObject& card = kit.Node(root.GetTransform(), "Card", CENTRE, {0, 0}, {760, 280});
    kit.AddImage(card, kit.Rounded({760, 280}, 48), c.panel);
    auto& popup = root.AddComponent<PleaseWaitPopup>();
    popup.text = &kit.Label(card.GetTransform(), "Text", "Please wait ", TextRole::Headline, c.text,
                            CENTRE, {0, 0}, {680, 120});
    // Aligned left so that the words stay in place when the text after them changes in length. The
    // shift of 60 makes the line start 100 from the card's left edge.
    popup.text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    popup.text->GetGameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
        {60, 0});
}

// The frame round the field is a sprite in the world, not a canvas element, so it keeps to the
// field at any screen size.
void BuildBorder(SceneAssets& assets, engine::Scene& scene, const FieldFrame& field) {
    GameObject& border = scene.CreateObject("Border");
    // Raised by half a row and 1.3 rows taller than the field, the frame reaches 1.15 rows above
    // the field's top and 0.15 below its bottom.
    border.GetTransform().SetPosition({0.0f, field.centreY + field.pitchY * 0.5f, 0.0f});
    auto& sprite = AddSprite(border, assets.Art().Generator().RoundedRect(256, 512, 28.0f, 3.0f),
                             {field.width + 0.1f, field.height + field.pitchY * 1.3f},
                             Color(0.55f, 0.6f, 1.0f, 0.25f), Order::BACKDROP + 2);
    sprite.SetBackdrop(true);
    border.AddComponent<UIBorder>().spriteRenderer = &sprite;
}

}  // namespace

// Call it once per scene, with the frame the camera will really show, since the HUD's bands are
// computed from it. The scene owns everything that is created, the returned manager included.
UIManager& BuildScreens(engine::Scene& scene, SceneAssets& assets, engine::Platform& platform,
                        const FieldFrame& field) {
    // The kit lives only for this call, so nothing it builds may keep a reference to it.
    UiKit kit(scene, assets);
    auto& ui = scene.CreateObject("UI").AddComponent<UIManager>();
    BuildBorder(assets, scene, field);
    BuildHud(kit, assets, field);
    BuildNewColor(kit);
    BuildTutorial(kit);
    BuildHome(kit);
    BuildPause(kit);
    BuildRevive(kit, assets);
    BuildGameOver(kit);
    BuildRate(kit, platform);
    BuildLicence(kit, platform);
    BuildPleaseWait(kit);
    // What falls out of the field passes over the HUD and the booster, under the screens above.
    if (auto* render = scene.GetSystem<engine::RenderSystem>()) {
        // The falling layer is drawn at level 1 and the canvases from the tutorial upwards at
        // level 2, which puts the balls between them and the HUD. Without a render system both
        // steps are skipped.
        render->SetFrontLayer(TagsManager::SORTING_LAYER_FALLING, 1);
        if (auto* uiSystem = scene.GetSystem<engine::ui::UISystem>())
            uiSystem->SplitOverlay(*render, Layer::TUTORIAL, 2);
    }
    return ui;
}

}  // namespace hexfall
