/*
 * Assembles the game's pooled objects from code and registers a factory for each with the scene.
 * Each factory creates a root, hangs pictures, labels and effects under it, adds the gameplay
 * component and then hands that component pointers to its parts. A multiplier bubble is an
 * ordinary bubble that is rearranged afterwards. Sizes are fixed when RegisterTemplates is called,
 * while pictures and the field tuning are fetched from SceneAssets each time a factory runs.
 */
#include "app/scenekit/Templates.h"

#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/TagsManager.h"

namespace hexfall {

namespace {

const engine::Color kWhite = engine::Color::White();

/// Hides its object once its animator has played to the state "Done" (the end of a pop).
class HideWhenDone : public engine::Component {
public:
    // The animator is looked up once, so it must be on the object by the time Awake runs; the
    // decrease text gets its animator before this component. Without one, LateUpdate does nothing.
    void Awake() override { an = GetGameObject().GetComponent<engine::Animator>(); }
    void LateUpdate() override {
        // The state is tested every frame the object is active. An object that is shown again must
        // have left "Done" before its next LateUpdate, or it is hidden at once.
        if (an && an->IsInState("Done")) GetGameObject().SetActive(false);
    }

private:
    engine::Animator* an = nullptr;  // on the same object, which outlives this component
};

}  // namespace

// The root carries the tag, layer and physics, and Graphics carries what is seen of the bubble at
// rest. The two bursts hang on the root instead, so hiding or scaling Graphics leaves them alone.
Bubble& BuildBubble(engine::Scene& scene, engine::Transform* parent, SceneAssets& assets,
                    float pitch, const std::function<Bubble&(engine::GameObject&)>& addBubble) {
    GameArt& art = assets.Art();
    engine::GameObject& root = scene.CreateObject("Bubble", parent);
    root.SetTag(TagsManager::TAG_BUBBLE);
    root.SetLayer(TagsManager::GetLayer(scene, TagsManager::LAYER_BUBBLE));
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // A kinematic body is not pushed by forces or collisions, so balls that hit a bubble do not
    // move it.
    body.SetBodyType(engine::BodyType::Kinematic);
    body.SetFreezeRotation(true);
    // The radius is half the pitch, so neighbours in a row just touch: a pitch of 0.8 gives 0.4.
    root.AddComponent<engine::CircleCollider2D>(pitch * 0.5f);

    engine::GameObject& graphics = Child(scene, root.GetTransform(), "Graphics");
    // The picture is slightly smaller than the collider: at a pitch of 0.8 it is 0.784 wide, which
    // leaves a gap of 0.016 between the bodies of two neighbours.
    const float d = pitch * 0.98f;
    auto& fill = AddSprite(Child(scene, graphics.GetTransform(), "Body"), art.Sphere(), {d, d},
                           kWhite, Order::BUBBLES);
    // The highlight sits on the upper-left rim, clear of the number and of the shape mark, so it
    // never washes the digits out.
    AddSprite(Child(scene, graphics.GetTransform(), "Shine", {-0.3f * d, 0.26f * d, 0}),
              art.Shine(), {d * 0.22f, d * 0.12f}, kWhite.WithAlpha(0.9f), Order::BUBBLES + 1);
    // Order offsets within a bubble run from the body at 0 and the shine at 1 to the outline at 3,
    // the number at 4 and the shape mark at 5. Offset 2 is taken by the multiplier bubble's ball,
    // so keep it free here.
    engine::GameObject& outline = Child(scene, graphics.GetTransform(), "Outline");
    AddSprite(outline, art.Ring(128, 10.0f), {d * 1.12f, d * 1.12f}, kWhite, Order::BUBBLES + 3);
    engine::GameObject& label = Child(scene, graphics.GetTransform(), "Number", {0, -0.01f, 0});
    auto& text = AddLabel(label, "1", pitch * 0.42f, kWhite, Order::BUBBLES + 4);
    text.SetShadow(engine::Color(0, 0, 0, 0.45f), {0.0f, -0.025f});
    engine::GameObject& burst = Child(scene, root.GetTransform(), "Burst");
    // Sized to the bubble so a burst reads at phone size: solid shards of its colour flung out
    // past its neighbours, and a ring widening from its outline.
    auto& effect = AddBurst(burst, art, 18, pitch * 5.0f, pitch * 0.34f, Order::TEXTS - 10);
    // Replaces the soft additive glow that AddBurst sets. Additive blending would add the shard's
    // colour to whatever is behind it and turn pale over bright bubbles; alpha blending keeps the
    // colour solid.
    effect.SetSprite(art.Disc(32));
    effect.Settings().blend = engine::BlendMode::Alpha;
    effect.Settings().radius = pitch * 0.35f;
    effect.Settings().endSize = 0.35f;
    auto& ring = AddBurst(Child(scene, root.GetTransform(), "BurstRing"), art, 1, 0.0f, d,
                          Order::TEXTS - 11);
    ring.SetSprite(art.Ring(128, 12.0f));
    ring.Settings().startLifetime = {0.3f, 0.3f};
    // Both ends are equal because AddBurst would pick a size between half of d and d, and the ring
    // would then not start at the bubble's edge.
    ring.Settings().startSize = {d, d};
    ring.Settings().endSize = 2.0f;
    // With no radius and no speed the single ring particle stays centred on the bubble.
    ring.Settings().radius = 0.0f;

    // Above the number, against the rim: clear of one to three digits and of the highlight,
    // a fifth of the bubble across and more.
    AddShapeMark(scene, graphics.GetTransform(), fill, d * 0.33f, Order::BUBBLES + 5,
                 {0.0f, d * 0.355f});

    // The component is attached before its fields are filled in, so a kind of bubble must not use
    // these pointers in its constructor.
    Bubble& bubble = addBubble(root);
    bubble.toColorize = {&fill};
    bubble.text = &text;
    bubble.destroyEffect = &effect;
    bubble.destroyRing = &ring;
    bubble.outline = &outline;
    bubble.graphicsContainer = &graphics;
    // TuningValue returns a copy, so the scaling below does not alter the tuning kept in
    // SceneAssets.
    bubble.fontSizes = TuningValue<std::vector<float>>(assets.Tuning("field"), "fontSizes",
                                                       {0.42f, 0.36f, 0.28f, 0.22f});
    // The listed sizes are meant for a pitch of 0.8. At that pitch they stay as they are; at a
    // pitch of 1.0 the first default grows from 0.42 to 0.525.
    for (float& s : bubble.fontSizes) s *= pitch / 0.8f;
    return bubble;
}

MultiplierBubble& BuildMultiplierBubble(engine::Scene& scene, engine::Transform* parent,
                                        SceneAssets& assets, float pitch) {
    GameArt& art = assets.Art();
    // The downcast inside this call holds because the same call adds the MultiplierBubble to the
    // root.
    MultiplierBubble& bubble = BuildBubble<MultiplierBubble>(scene, parent, assets, pitch);
    engine::GameObject& root = bubble.GetGameObject();
    root.SetName("MultiplierBubble");
    engine::Transform& graphics = bubble.graphicsContainer->GetTransform();
    // The ball sits between the shape mark on the upper rim and the number, which moves down
    // and shrinks to make room: even at the top of its pulse (1.2 times) it covers neither.
    if (bubble.text) bubble.text->GetTransform().SetLocalPosition({0, -pitch * 0.24f, 0});
    // Applied on top of the pitch scaling already done by BuildBubble: at a pitch of 0.8 the first
    // default goes from 0.42 to 0.294.
    for (float& size : bubble.fontSizes) size *= 0.7f;
    // Center is an object of its own, so scaling it changes the ball without touching the number,
    // the outline or the mark.
    engine::GameObject& center = Child(scene, graphics, "Center", {0, pitch * 0.06f, 0});
    const float ball = pitch * 0.24f;
    auto& ballSprite = AddSprite(Child(scene, center.GetTransform(), "Ball"), art.Sphere(64),
                                 {ball, ball}, kWhite, Order::BUBBLES + 2);
    bubble.centerBubbleContainer = &center.GetTransform();
    // Both fields point at the one ball sprite, so a colour set through either of them shows on
    // the same picture.
    bubble.spriteRenderer = &ballSprite;
    bubble.bombRenderer = &ballSprite;
    return bubble;
}

// The defaults come from TemplateSizes itself. If the launcher file failed to load, its tuning is
// an empty object and the result keeps speed 17 and radius 0.36. The file's launchForce is what
// becomes the ball's speed.
TemplateSizes TunedTemplateSizes(SceneAssets& assets, float bubblePitch) {
    const nlohmann::json& launcher = assets.Tuning("launcher");
    TemplateSizes sizes;
    sizes.bubblePitch = bubblePitch;
    sizes.ballSpeed = TuningValue(launcher, "launchForce", sizes.ballSpeed);
    sizes.ballRadius = TuningValue(launcher, "ballRadius", sizes.ballRadius);
    return sizes;
}

// The factories run later, whenever the scene needs an object, so they capture numbers by value
// and may outlive `sizes`. Only `assets` is held by pointer.
void RegisterTemplates(engine::Scene& scene, SceneAssets& assets, const TemplateSizes& sizes) {
    SceneAssets* a = &assets;
    const float pitch = sizes.bubblePitch;

    scene.RegisterPrefab(
        TemplateNames::BUBBLE,
        [a, pitch](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            return BuildBubble<Bubble>(s, parent, *a, pitch).GetGameObject();
        });

    scene.RegisterPrefab(
        TemplateNames::MULTIPLIER_BUBBLE,
        [a, pitch](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            return BuildMultiplierBubble(s, parent, *a, pitch).GetGameObject();
        });

    const float launchForce = sizes.ballSpeed;
    const float ballRadius = sizes.ballRadius;
    // A radius of 0.36 gives a picture 0.396 across.
    const float ballPicture = sizes.BallPictureDiameter();
    scene.RegisterPrefab(
        TemplateNames::BOMB,
        [a, launchForce, ballRadius, ballPicture](
            engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            GameArt& art = a->Art();
            engine::GameObject& root = s.CreateObject("Bomb", parent);
            root.SetTag(TagsManager::TAG_BOMB);
            engine::GameObject& graphics = Child(s, root.GetTransform(), "Graphics");
            const float d = ballPicture;
            auto& sprite = AddSprite(graphics, art.Sphere(64), {d, d}, kWhite, Order::BALLS);
            AddShapeMark(s, graphics.GetTransform(), sprite, d * 0.55f, Order::BALLS + 1);
            // The trail sits on the same object as the ball's picture and is drawn one order below
            // it. For a picture of 0.396 it starts about 0.317 wide and tapers to nothing. It is
            // off until something enables it.
            auto& trail = graphics.AddComponent<engine::TrailRenderer>();
            trail.SetTime(0.18f);
            trail.SetStartWidth(d * 0.8f);
            trail.SetEndWidth(0.0f);
            trail.SetSortingOrder(Order::BALLS - 1);
            trail.SetEnabled(false);
            engine::GameObject& fx = Child(s, root.GetTransform(), "Explosion");
            auto& explosion = AddBurst(fx, art, 8, 2.2f, 0.2f, Order::BALLS + 1);
            engine::GameObject& fireFx = Child(s, root.GetTransform(), "FireExplosion");
            auto& fire = AddBurst(fireFx, art, 16, 3.6f, 0.3f, Order::BALLS + 1);
            fire.SetStartColor(engine::Color(1.0f, 0.65f, 0.2f, 1.0f));
            Bomb& bomb = root.AddComponent<Bomb>();
            bomb.launchForce = launchForce;
            bomb.radius = ballRadius;
            bomb.spriteRenderer = &sprite;
            bomb.trailRenderer = &trail;
            bomb.Graphics = &graphics.GetTransform();
            bomb.bombExplosionVFX = &explosion;
            bomb.bombExplosionOnFireVFX = &fire;
            return root;
        });

    scene.RegisterPrefab(
        TemplateNames::LAUNCHER_DOT,
        [a](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = s.CreateObject("LauncherDot", parent);
            // The dot keeps this size whatever pitch or ball radius is registered.
            auto& sprite = AddSprite(root, a->Art().Disc(32), {0.13f, 0.13f}, kWhite, Order::DOTS);
            root.AddComponent<LauncherDot>().spriteRenderer = &sprite;
            return root;
        });

    scene.RegisterPrefab(
        TemplateNames::DECREASE_TEXT,
        [a, pitch](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = s.CreateObject("DecreaseText", parent);
            // Up and to the right of the bubble's count, in the gap between it and its
            // neighbours, big enough to read at phone size: it never covers the digits.
            engine::GameObject& label =
                Child(s, root.GetTransform(), "Label", {pitch * 0.48f, pitch * 0.34f, 0.0f});
            auto& text = AddLabel(label, "-1", pitch * 0.42f,
                                  engine::Color(1.0f, 0.92f, 0.45f, 1.0f), Order::TEXTS);
            text.SetShadow(engine::Color(0, 0, 0, 0.8f), {0.0f, -0.03f});
            // Must follow the label's creation: AddAnimator collects the labels under the root and
            // their alphas at this moment, and one added later would not fade.
            auto& an = a->AddAnimator(root, "decrease_text");
            an.motionTarget = &label.GetTransform();  // the ball places the root on its bubble
            an.CaptureRestPose();
            root.AddComponent<HideWhenDone>();
            root.AddComponent<DecreaseText>();
            return root;
        });
}

}  // namespace hexfall
