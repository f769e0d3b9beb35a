/*
 * Builds the mesh of a picture, whole or partly filled, and queues it for drawing. Draw calls
 * BuildMesh, which takes the rectangle from DrawRect and emits one quad, or a triangle fan through
 * BuildRadial. Mesh effects then run on the result before it is mapped to screen pixels and moved
 * into a draw command.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIEffects.h"

namespace engine::ui {

void Image::SetFillAmount(float value) {
    // NaN is caught first and becomes an empty fill, so later comparisons see a value in [0, 1].
    fillAmount = std::isnan(value) ? 0.0f : Clamp01(value);
}

void Image::SetNativeSize() {
    if (picture.Empty()) return;
    if (RectTransform* rect = GetRectTransform()) {
        rect->SetSize({PreferredSize(0), PreferredSize(1)});
    }
}

float Image::PreferredSize(int axis) const {
    if (picture.Empty()) return 0.0f;
    // The UV rectangle selects a share of the picture, and a negative, mirrored extent still gives
    // a positive size: 200 pixels × -0.5 at 100 pixels per unit is 1.
    float pixels = axis == 0 ? picture.Width() * uvRect.width : picture.Height() * uvRect.height;
    return std::fabs(pixels) / pixelsPerUnit;
}

RectF Image::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    RectF r = rt->Rect();
    if (!preserveAspect || picture.Empty() || r.width <= 0.0f || r.height <= 0.0f) return r;
    float pictureAspect = PreferredSize(1) > 0.0f ? PreferredSize(0) / PreferredSize(1) : 1.0f;
    float rectAspect = r.width / r.height;
    Vec2 pivot = rt->Pivot();
    // The side that is too long shrinks, and the pivot shares out the spare room. A square picture
    // in a 200×100 rectangle becomes 100 wide, and a pivot of 0.5 moves it right by 50.
    if (pictureAspect > rectAspect) {
        float h = r.width / pictureAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * pictureAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::BuildMesh(UIMesh& mesh) const {
    RectF r = DrawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Color c = DrawColor();
    RectF uv = uvRect;
    // A full fill looks the same for each method, so one quad serves them all.
    if (type == Type::Simple || fillAmount >= 1.0f) {
        mesh.AddQuad(r, uv, c);
        return;
    }
    if (fillAmount <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * fillAmount;
            float uw = uv.width * fillAmount;
            // Position and UV shift together, so the picture is cropped rather than squeezed. At
            // width 200 and fill 0.25, the quad is 50 wide and starts 150 further right.
            if (fillOrigin == FillOrigin::Right) {
                r.x += r.width - w;
                uv.x += uv.width - uw;
            }
            r.width = w;
            uv.width = uw;
            mesh.AddQuad(r, uv, c);
            return;
        }
        case FillMethod::Vertical: {
            float h = r.height * fillAmount;
            float uh = uv.height * fillAmount;
            // uv.y is the top row: the bottom part of the rectangle is the far end in v.
            if (fillOrigin == FillOrigin::Top) {
                r.y += r.height - h;
            } else {
                uv.y += uv.height - uh;
            }
            r.height = h;
            uv.height = uh;
            mesh.AddQuad(r, uv, c);
            return;
        }
        case FillMethod::Radial360:
            BuildRadial(mesh, r, uv, c);
            return;
    }
}

// Emits a fan from the centre to points on the rectangle's outline. BuildMesh calls it only for
// fills strictly between 0 and 1.
void Image::BuildRadial(UIMesh& mesh, RectF r, RectF uv, Color c) const {
    // Angles in degrees, counter-clockwise from +x, in the unit square the rectangle maps to.
    float start = 0.0f;
    switch (fillOrigin) {
        case FillOrigin::Bottom:
            start = -90.0f;
            break;
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = 90.0f;
            break;
        case FillOrigin::Left:
            start = 180.0f;
            break;
    }
    float sweep = 360.0f * fillAmount * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // Corners lie at odd multiples of 45°; the outline is straight between consecutive entries.
    float step = fillClockwise ? -90.0f : 90.0f;
    // Finds the first corner past the start in the fill direction. From the top, clockwise at fill
    // 0.5, the start is 90 and the corner 45, giving the angles 90, 45, -45, -90.
    float corner = 45.0f + 90.0f * std::floor((start - 45.0f) / 90.0f);
    if (!fillClockwise) corner += 90.0f;
    if (corner == start) corner += step;
    // The strict comparison keeps an end angle that falls on a corner from being added twice.
    for (; fillClockwise ? corner > start + sweep : corner < start + sweep; corner += step)
        angles.push_back(corner);
    angles.push_back(start + sweep);

    auto point = [&](float degrees) {
        float rad = degrees * kDegToRad;
        float dx = std::cos(rad), dy = std::sin(rad);
        // Dividing by the larger component pushes the point from the unit circle out to the
        // square's edge: 45° lands on (1, 1), the top right corner. The divisor stays above 0.7,
        // so it is never zero.
        float m = std::max(std::fabs(dx), std::fabs(dy));
        float ux = 0.5f + 0.5f * dx / m;  // 0..1 across the rectangle
        float uy = 0.5f + 0.5f * dy / m;
        return Vertex{{r.x + ux * r.width, r.y + uy * r.height},
                      c,
                      {uv.x + ux * uv.width, uv.y + (1.0f - uy) * uv.height}};
    };
    // Indices count from here, so vertices already in the mesh are left alone.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{r.x + r.width * 0.5f, r.y + r.height * 0.5f},
                             c,
                             {uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}});
    for (float a : angles) mesh.vertices.push_back(point(a));
    // Each neighbouring pair of outline points makes one triangle with the centre: four angles
    // give three triangles.
    for (std::uint32_t i = 1; i + 1 < mesh.vertices.size() - base; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

void Image::Draw(UIDrawList& list, const Affine2& toScreen) const {
    UIMesh mesh;
    BuildMesh(mesh);
    // Returning before list.Add keeps an empty image from leaving a command behind.
    if (mesh.indices.empty()) return;
    ApplyMeshEffects(GetGameObject(), mesh);
    UIDrawCommand& cmd = list.Add();
    cmd.kind = UIDrawCommand::Kind::Mesh;
    cmd.source = this;
    cmd.picture = picture;
    // Vertices are mapped before the mesh is moved away, and after the effects, which therefore
    // work in local units.
    for (Vertex& v : mesh.vertices) v.position = toScreen.Apply(v.position);
    cmd.mesh = std::move(mesh);
}

}  // namespace engine::ui
