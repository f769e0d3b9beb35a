#pragma once
// Building blocks of the game's screens, in the 1080×1920 reference canvas: canvases, labels
// with their type roles, pill and round buttons with a darker bottom edge and a pressed look,
// and modal panels (a dimmed backdrop under a centred card) that show and hide through their
// animation controllers.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/PictureGenerator.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hexfall {

class AnimsHelper;
class SceneAssets;

/// The default theme's interface colours (the skins repaint them).
struct UiColors {
    engine::Color text{0.95f, 0.96f, 1.0f};
    engine::Color textScore{1.0f, 0.84f, 0.32f};
    engine::Color textDim{0.7f, 0.74f, 0.92f};
    engine::Color panel{0.15f, 0.16f, 0.35f};
    engine::Color band{0.09f, 0.1f, 0.23f};
    engine::Color button{1.0f, 0.78f, 0.25f};
    engine::Color button2{0.36f, 0.7f, 1.0f};
    engine::Color buttonQuiet{0.26f, 0.28f, 0.52f};
    engine::Color onButton{0.1f, 0.1f, 0.22f};
    engine::Color icon{0.95f, 0.96f, 1.0f};
    engine::Color danger{1.0f, 0.42f, 0.45f};
};

/// Type roles of the game's screens.
enum class TextRole { Display, Title, Headline, Body, Caption };

/// Canvas sorting orders, back to front.
namespace Layer {
inline constexpr int HUD = 10;
inline constexpr int TUTORIAL = 20;
inline constexpr int HOME = 30;
inline constexpr int PANELS = 40;
inline constexpr int POPUPS = 50;
inline constexpr int LICENCE = 60;
inline constexpr int WAIT = 70;
}  // namespace Layer

class UiKit {
public:
    UiKit(engine::Scene& scene, SceneAssets& assets);

    const UiColors& Colors() const { return colors; }

    /// A root canvas covering the screen, drawn at `order`.
    engine::GameObject& Canvas(const std::string& name, int order);
    /// An element anchored at `anchor` of its parent (0..1 each way), placed at `position` from
    /// that point, `size` big.
    engine::GameObject& Node(engine::Transform& parent, const std::string& name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    /// An element stretched over its whole parent.
    engine::GameObject& Fill(engine::Transform& parent, const std::string& name);

    engine::ui::Image& AddImage(engine::GameObject& node, const engine::Picture& picture,
                                engine::Color color);
    engine::ui::Text& Label(engine::Transform& parent, const std::string& name,
                            const std::string& text, TextRole role, engine::Color color,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    /// A rounded rectangle picture for a rectangle of `size` reference units.
    engine::Picture Rounded(engine::Vec2 size, float radius);
    engine::Picture Icon(engine::IconKind kind);

    /// A pill with a label and an optional icon left of it; the button sits on the returned
    /// object, its visuals on a "Face" child.
    engine::ui::Button& PillButton(engine::Transform& parent, const std::string& name,
                                   const std::string& label, engine::Color color,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                   const engine::IconKind* icon = nullptr);
    /// Light ink on a pill of a quiet (dark) colour, whose default dark ink would not read.
    void QuietInk(engine::ui::Button& button) const;
    /// A round button holding one icon.
    engine::ui::Button& RoundButton(engine::Transform& parent, const std::string& name,
                                    engine::IconKind icon, engine::Color color,
                                    engine::Color iconColor, engine::Vec2 anchor,
                                    engine::Vec2 position, float diameter);

    struct Panel {
        engine::GameObject* root = nullptr;
        /// The centred card the content goes on.
        engine::GameObject* card = nullptr;
        AnimsHelper* animsHelper = nullptr;
    };
    /// A modal panel on a canvas of its own: backdrop and card, both animated by "panel".
    Panel ModalPanel(const std::string& name, int order, engine::Vec2 cardSize,
                     bool backdrop = true);

    /// An animator on a UI object playing `Animations/<controller>`; its opacity goes to a
    /// canvas group on the object, so it multiplies everything below.
    engine::Animator& AddUiAnimator(engine::GameObject& object, const std::string& controller);

    engine::Scene& GetScene() { return scene; }
    SceneAssets& Assets() { return assets; }

private:
    engine::Scene& scene;
    SceneAssets& assets;
    UiColors colors;
};

}  // namespace hexfall
