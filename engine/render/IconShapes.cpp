/*
 * Describes icons as signed distance fields: negative inside, zero on the outline, positive
 * outside. IconDistance picks the recipe for a kind, and the recipes place simple shapes by
 * shifting the sample point, then join or cut them with Union, Subtract and Intersect. Subtracting
 * a constant from a distance moves the outline outwards and rounds its corners, which also turns a
 * bare segment into a stroke of twice that width.
 */
#include "engine/render/IconShapes.h"

#include "engine/render/ShapeSdf.h"

namespace engine::render_detail {

namespace {

using namespace sdf;

float SpeakerBody(Vec2 p) {
    // Drawn at 0.8 scale and enlarged, so the outline stays the same shape.
    const float scale = 1.28f;
    // Dividing the point enlarges the shape. The shift comes after the division, so it is enlarged
    // too: the speaker moves right by 0.12 * 1.28, about 0.15.
    p = p / scale + Vec2{-0.12f, 0.0f};
    float box = Box(p - Vec2{-0.58f, 0.0f}, {0.16f, 0.24f}, 0.05f);
    float cone = Polygon(p, {{-0.5f, 0.24f}, {-0.08f, 0.62f}, {-0.08f, -0.62f}, {-0.5f, -0.24f}});
    // Distances were measured in the shrunken space; multiplying brings them back to the caller's
    // units, so edges stay as sharp as on the other icons.
    return Union(box, cone - 0.03f) * scale;
}

// `half` is the reach from the centre along each axis and `stroke` is half the line width: 0.6 and
// 0.15 give arms 0.3 wide.
float CrossAt(Vec2 p, Vec2 c, float half, float stroke) {
    float a = Segment(p, c + Vec2{-half, -half}, c + Vec2{half, half});
    float b = Segment(p, c + Vec2{-half, half}, c + Vec2{half, -half});
    return Union(a, b) - stroke;
}

// Folds the plane into one 45 degree sector centred on the x axis, so a single box stands for all
// eight teeth.
float Gear(Vec2 p) {
    const int teeth = 8;
    float sector = 2.0f * kPi / teeth;
    float a = std::atan2(p.y, p.x) + sector * 0.5f;
    // Floor, unlike a remainder that keeps the sign, folds negative angles correctly as well. For
    // 100 degrees: 122.5 after the half-sector shift, minus 2 * 45 is 32.5, minus 22.5 is 10, the
    // angle from the nearest tooth at 90.
    a = a - sector * std::floor(a / sector) - sector * 0.5f;
    float r = Length(p);
    Vec2 q{r * std::cos(a), r * std::sin(a)};
    // The tooth runs from radius 0.56 to 0.92 and so overlaps the disc of 0.64, leaving no gap at
    // its root.
    float tooth = Box(q - Vec2{0.74f, 0.0f}, {0.18f, 0.14f}, 0.05f);
    float body = Union(Circle(p, 0.64f), tooth);
    return Subtract(body, Circle(p, 0.27f));
}

float Trophy(Vec2 p) {
    // The circle would reach y = 0.92; the half-plane below 0.8 cuts it flat to make the rim.
    float bowl = Intersect(Circle(p - Vec2{0.0f, 0.42f}, 0.5f), p.y - 0.8f);
    // The right handle's angles mirror the left's: pi - 1.6 pi = -0.6 pi.
    float handles = Union(Arc(p - Vec2{-0.5f, 0.5f}, 0.2f, 0.1f, 0.5f * kPi, 1.6f * kPi),
                          Arc(p - Vec2{0.5f, 0.5f}, 0.2f, 0.1f, -0.6f * kPi, 0.5f * kPi));
    float stem = Box(p - Vec2{0.0f, -0.25f}, {0.08f, 0.24f});
    float base = Box(p - Vec2{0.0f, -0.62f}, {0.38f, 0.11f}, 0.05f);
    return Union(Union(bowl, handles), Union(stem, base));
}

float Lock(Vec2 p) {
    // The legs continue the half ring at the same width, 2 * 0.07 = 0.14, and end at -0.05, below
    // the body's top edge at 0.08, so the parts join.
    float shackle = Union(Arc(p - Vec2{0.0f, 0.2f}, 0.34f, 0.14f, 0.0f, kPi),
                          Union(Segment(p, {-0.34f, 0.2f}, {-0.34f, -0.05f}) - 0.07f,
                                Segment(p, {0.34f, 0.2f}, {0.34f, -0.05f}) - 0.07f));
    float body = Box(p - Vec2{0.0f, -0.36f}, {0.6f, 0.44f}, 0.1f);
    float keyhole = Union(Circle(p - Vec2{0.0f, -0.28f}, 0.12f),
                          Box(p - Vec2{0.0f, -0.46f}, {0.05f, 0.16f}, 0.03f));
    return Union(shackle, Subtract(body, keyhole));
}

float Home(Vec2 p) {
    float roof = Polygon(p, {{-0.88f, 0.04f}, {0.0f, 0.86f}, {0.88f, 0.04f}}) - 0.03f;
    float body = Box(p - Vec2{0.0f, -0.38f}, {0.56f, 0.46f}, 0.04f);
    float door = Box(p - Vec2{0.0f, -0.56f}, {0.15f, 0.3f}, 0.05f);
    // The door reaches down to -0.86, past the wall's bottom at -0.84, so no sill is left under
    // it.
    return Subtract(Union(roof, body), door);
}

float Retry(Vec2 p) {
    // Leaves a gap of 0.65 radians on the right, about 0.36 units along the radius, and the arrow
    // head reaches 0.26 into it.
    float arc = Arc(p, 0.56f, 0.17f, 0.45f, 2.0f * kPi - 0.2f);
    // Arrow head at the start of the arc, pointing along the direction of travel (clockwise).
    Vec2 tip = Vec2{0.56f * std::cos(0.45f), 0.56f * std::sin(0.45f)};
    Vec2 tangent{std::sin(0.45f), -std::cos(0.45f)};
    Vec2 normal{std::cos(0.45f), std::sin(0.45f)};
    Vec2 front = tip + tangent * 0.26f;
    Vec2 left = tip - tangent * 0.12f + normal * 0.3f;
    Vec2 right = tip - tangent * 0.12f - normal * 0.3f;
    float head = Polygon(p, {left, front, right});
    return Union(arc, head - 0.02f);
}

float Heart(Vec2 p) {
    float lobes =
        Union(Circle(p - Vec2{-0.36f, 0.28f}, 0.42f), Circle(p - Vec2{0.36f, 0.28f}, 0.42f));
    // The top corner at 0.4 fills the middle but stays under the point near 0.5 where the lobes
    // cross, so the cleft remains.
    float point = Polygon(p, {{-0.76f, 0.14f}, {0.0f, -0.82f}, {0.76f, 0.14f}, {0.0f, 0.4f}});
    return Union(lobes, point - 0.02f);
}

float Music(Vec2 p) {
    float heads =
        Union(Circle(p - Vec2{-0.42f, -0.56f}, 0.22f), Circle(p - Vec2{0.46f, -0.4f}, 0.22f));
    float stems = Union(Box(p - Vec2{-0.25f, 0.08f}, {0.06f, 0.64f}),
                        Box(p - Vec2{0.63f, 0.24f}, {0.06f, 0.64f}));
    // The beam's ends match the outer edges of the stems, -0.31 and 0.69.
    float beam = Polygon(p, {{-0.31f, 0.56f}, {0.69f, 0.76f}, {0.69f, 0.9f}, {-0.31f, 0.72f}});
    return Union(heads, Union(stems, beam));
}

// "×2": a small cross beside a two, drawn with strokes so it reads at any size.
float TimesTwo(Vec2 p) {
    const float stroke = 0.1f;
    const Vec2 bowl{0.3f, 0.3f};
    const float radius = 0.3f;
    const float bend = -0.7f;  // where the two's top curve turns into its diagonal
    // The arc's end point, about (0.53, 0.11), so the diagonal starts exactly where the curve
    // stops.
    const Vec2 turn = bowl + Vec2{radius * std::cos(bend), radius * std::sin(bend)};
    // Arc takes the full width while the segments below subtract half of it, hence the doubled
    // stroke.
    float two = Arc(p - bowl, radius, 2.0f * stroke, bend, 2.8f);
    two = Union(two, Segment(p, turn, {-0.02f, -0.62f}) - stroke);
    two = Union(two, Segment(p, {-0.02f, -0.62f}, {0.68f, -0.62f}) - stroke);
    return Union(two, CrossAt(p, {-0.5f, -0.24f}, 0.22f, 0.09f));
}

}  // namespace

float IconDistance(IconKind kind, Vec2 p) {
    switch (kind) {
        case IconKind::Play:
            return Polygon(p, {{-0.5f, 0.72f}, {0.78f, 0.0f}, {-0.5f, -0.72f}}) - 0.06f;
        case IconKind::Pause:
            return Union(Box(p - Vec2{-0.34f, 0.0f}, {0.17f, 0.7f}, 0.07f),
                         Box(p - Vec2{0.34f, 0.0f}, {0.17f, 0.7f}, 0.07f));
        case IconKind::Star:
            return Star5(p - Vec2{0.0f, -0.06f}, 0.9f, 0.45f) - 0.03f;
        case IconKind::Check:
            // The two strokes are joined before being widened, so the elbow comes out round and of
            // even width.
            return Union(Segment(p, {-0.66f, 0.02f}, {-0.2f, -0.46f}),
                         Segment(p, {-0.2f, -0.46f}, {0.7f, 0.56f})) -
                   0.14f;
        case IconKind::Cross:
            return CrossAt(p, {0.0f, 0.0f}, 0.6f, 0.15f);
        case IconKind::Arrow: {
            float shaft = Segment(p, {-0.72f, 0.0f}, {0.2f, 0.0f}) - 0.14f;
            float head = Polygon(p, {{0.02f, 0.58f}, {0.8f, 0.0f}, {0.02f, -0.58f}}) - 0.04f;
            return Union(shaft, head);
        }
        case IconKind::Speaker:
            // SpeakerBody spans about -0.79 to 0.09 in x, so alone it is moved right to sit near
            // the centre. The sound icons move it left instead, to make room for the waves or the
            // cross.
            return SpeakerBody(p - Vec2{0.3f, 0.0f});
        case IconKind::SoundOn: {
            float waves = Union(Arc(p - Vec2{-0.12f, 0.0f}, 0.42f, 0.12f, -0.8f, 0.8f),
                                Arc(p - Vec2{-0.12f, 0.0f}, 0.74f, 0.12f, -0.85f, 0.85f));
            return Union(SpeakerBody(p - Vec2{-0.1f, 0.0f}), waves);
        }
        case IconKind::SoundOff:
            return Union(SpeakerBody(p - Vec2{-0.1f, 0.0f}),
                         CrossAt(p, {0.52f, 0.0f}, 0.26f, 0.08f));
        case IconKind::Music:
            return Music(p);
        case IconKind::Gear:
            return Gear(p);
        case IconKind::Trophy:
            return Trophy(p);
        case IconKind::Lock:
            return Lock(p);
        case IconKind::Home:
            return Home(p);
        case IconKind::Retry:
            return Retry(p);
        case IconKind::Heart:
            return Heart(p);
        case IconKind::Plus:
            return Union(Box(p, {0.72f, 0.15f}, 0.06f), Box(p, {0.15f, 0.72f}, 0.06f));
        case IconKind::Leaderboard:
            // The centres differ so that the three bars share one baseline: each centre minus its
            // half height is -0.72.
            return Union(Box(p - Vec2{-0.52f, -0.3f}, {0.2f, 0.42f}, 0.05f),
                         Union(Box(p - Vec2{0.0f, -0.08f}, {0.2f, 0.64f}, 0.05f),
                               Box(p - Vec2{0.52f, -0.42f}, {0.2f, 0.3f}, 0.05f)));
        case IconKind::Menu:
            return Union(Box(p - Vec2{0.0f, 0.5f}, {0.72f, 0.11f}, 0.1f),
                         Union(Box(p, {0.72f, 0.11f}, 0.1f),
                               Box(p - Vec2{0.0f, -0.5f}, {0.72f, 0.11f}, 0.1f)));
        case IconKind::Grid: {
            // Larger than any real distance, so the first Union replaces it.
            float d = 1e9f;
            for (float x : {-0.37f, 0.37f})
                for (float y : {-0.37f, 0.37f})
                    d = Union(d, Box(p - Vec2{x, y}, {0.29f, 0.29f}, 0.09f));
            return d;
        }
        case IconKind::Video: {
            float body = Box(p - Vec2{-0.2f, 0.0f}, {0.56f, 0.42f}, 0.12f);
            float lens = Polygon(p, {{0.42f, 0.1f}, {0.86f, 0.4f}, {0.86f, -0.4f}, {0.42f, -0.1f}});
            return Union(body, lens - 0.03f);
        }
        case IconKind::Palette: {
            // A painter's palette: a round board with a thumb hole and three wells of paint.
            float board = Subtract(Circle(p, 0.82f), Circle(p - Vec2{0.36f, -0.44f}, 0.2f));
            for (Vec2 well : {Vec2{-0.36f, 0.28f}, Vec2{0.12f, 0.46f}, Vec2{-0.46f, -0.16f}})
                board = Subtract(board, Circle(p - well, 0.13f));
            return board;
        }
        case IconKind::TimesTwo:
            return TimesTwo(p);
    }
    // Reached only by a value that matches no case; a large positive distance means outside
    // everywhere, an empty icon.
    return 1e9f;
}

}  // namespace engine::render_detail
