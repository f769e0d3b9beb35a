/*
 * Builds quaternions from Euler angles, reads the angles back, and composes, applies and blends
 * rotations. The product in FromEuler fixes the order that ToEuler undoes, so the two must change
 * together, and AngleZ repeats ToEuler's Z term. Rotate and ToEuler rely on unit length.
 */
#include "engine/core/Math.h"

namespace engine {

Quat Quat::FromEuler(Vec3 degrees) {
    // Z first, then X, then Y: q = qy * qx * qz.
    float hx = degrees.x * kDegToRad * 0.5f, hy = degrees.y * kDegToRad * 0.5f,
          hz = degrees.z * kDegToRad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

namespace {
float WrapDegrees(float d) {
    // fmod leaves angles already in (-360, 360) as they are.
    if (d >= 360.0f || d <= -360.0f) d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative angle such as -1e-9 rounds to 360 itself, which this brings
    // back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's Y·X·Z order.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    // Near X = 90 or -90 degrees, Y and Z turn about the same axis, so the whole turn goes to Y:
    // angles (90, 50, 20) come back as (90, 30, 0). The branch also keeps asin from an input
    // rounded past 1.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(kPi / 2.0f, sinX);
        float ey = 2.0f * std::atan2(y, w);
        return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), 0.0f};
    }
    ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

float Quat::AngleZ() const {
    // About Z only, ToEuler's X and Y terms vanish and its Z term is this one.
    if (x == 0.0f && y == 0.0f)
        return WrapDegrees(std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) *
                           kRadToDeg);
    return ToEuler().z;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0.0f};
    Quat r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

Quat Quat::Normalized() const {
    float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-8f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = Dot(a, b);
    // b and -b are the same rotation; a negative dot product means the longer arc, so b is
    // flipped.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Here sin(theta) nears zero and would spoil the division below, so nearly equal rotations are
    // blended linearly and rescaled.
    if (cosTheta > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
