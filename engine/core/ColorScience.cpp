/*
 * Converts encoded sRGB to linear light and builds luminance, contrast, Lab and colour-deficiency
 * results on that. The colour overload of the difference function goes through Lab, while the
 * deficiency simulation returns to encoded values at the end. Everything is computed from the
 * arguments and constant tables, in double precision inside most steps and float at the interface,
 * with no state kept between calls.
 */
#include "engine/core/ColorScience.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double PI = 3.14159265358979323846;

// Undoes the sRGB transfer curve, with a straight segment near black; an encoded 0.5 becomes about
// 0.214.
double ToLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The clamp matters after a deficiency matrix, which can leave the range: pure blue gives a red of
// -0.204868 under PROTAN, stored as 0.
double ToEncoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// Cube root with a straight line near zero. At 0 it gives 16/116, which makes the lightness of
// black exactly cancel to 0.
double LabF(double t) {
    constexpr double EPSILON = 216.0 / 24389.0;
    constexpr double KAPPA = 24389.0 / 27.0;
    return t > EPSILON ? std::cbrt(t) : (KAPPA * t + 16.0) / 116.0;
}

// Moves atan2's negative half up a full turn, so -90 degrees becomes 270.
double Degrees(double radians) {
    double d = radians * 180.0 / PI;
    return d < 0.0 ? d + 360.0 : d;
}

double Radians(double degrees) {
    return degrees * PI / 180.0;
}

// Machado, Oliveira and Fernandes 2009, severity 1.0, applied to linear RGB.
constexpr double PROTAN[3][3] = {{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}};
constexpr double DEUTAN[3][3] = {{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}};
constexpr double TRITAN[3][3] = {{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}};

}  // namespace

float RelativeLuminance(Color c) {
    return static_cast<float>(0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) +
                              0.0722 * ToLinear(c.b));
}

// The argument order does not matter. The 0.05 terms keep the divisor above zero and set the
// maximum: 1.05 / 0.05 = 21.
float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A tie goes to white. Encoded grey 0.5 gets black, at about 5.3 against 4.0 for white.
Color ReadableTone(Color background) {
    return ContrastRatio(Color::Black(), background) > ContrastRatio(Color::White(), background)
               ? Color::Black()
               : Color::White();
}

// Blends the encoded components directly, not linear light, and returns an opaque colour: white at
// alpha 0.5 over black gives 0.5.
Color Over(Color top, Color bottom) {
    const float t = Clamp01(top.a);
    return {bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
            bottom.b + (top.b - bottom.b) * t, 1.0f};
}

Lab ToLab(Color c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // Dividing x and z by the white point makes white 1 on all three axes, so greys get a and b
    // near 0; the y weights already sum to 1.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
            static_cast<float>(200.0 * (fy - fz))};
}

float DeltaE2000(Lab p, Lab q) {
    const double l1 = p.l, a1 = p.a, b1 = p.b, l2 = q.l, a2 = q.a, b2 = q.b;
    const double c1 = std::hypot(a1, b1), c2 = std::hypot(a2, b2);
    const double cMean = (c1 + c2) / 2.0;
    const double c7 = std::pow(cMean, 7.0);
    // Stretches the a axis for weakly coloured pairs: g nears 0.5 at zero chroma, is about 0.146
    // at a mean of 25 and fades towards 0 above that.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    // A neutral colour has no hue angle, so it is given 0; the mean hue below relies on that.
    const double h1p = (a1p == 0.0 && b1 == 0.0) ? 0.0 : Degrees(std::atan2(b1, a1p));
    const double h2p = (a2p == 0.0 && b2 == 0.0) ? 0.0 : Degrees(std::atan2(b2, a2p));

    const double dLp = l2 - l1;
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
        if (dhp > 180.0) dhp -= 360.0;
        if (dhp < -180.0) dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dhp / 2.0));

    const double lMean = (l1 + l2) / 2.0;
    const double cMeanP = (c1p + c2p) / 2.0;
    // If either colour is neutral the sum is kept undivided, which leaves the other colour's hue.
    // Otherwise hues more than 180 apart are averaged across the wrap: 350 and 10 give 0, 200 and
    // 10 give 285.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1p - h2p) <= 180.0)
            hMean /= 2.0;
        else
            hMean = (h1p + h2p < 360.0) ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) +
                     0.24 * std::cos(Radians(2.0 * hMean)) +
                     0.32 * std::cos(Radians(3.0 * hMean + 6.0)) -
                     0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double c7p = std::pow(cMeanP, 7.0);
    const double rc = 2.0 * std::sqrt(c7p / (c7p + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    // The lightness weight is 1 at a mean of 50 and grows towards both ends, so equal lightness
    // steps count less there.
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cMeanP;
    const double sh = 1.0 + 0.015 * cMeanP * t;
    // Couples chroma and hue differences, strongest for mean hues around 275 and negligible at low
    // chroma. The product in the final sum is signed, so it can lower the result as well as raise
    // it.
    const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
    const double dl = dLp / sl, dc = dCp / sc, dh = dHp / sh;
    return static_cast<float>(std::sqrt(dl * dl + dc * dc + dh * dh + rt * dc * dh));
}

float DeltaE2000(Color x, Color y) {
    return DeltaE2000(ToLab(x), ToLab(y));
}

const char* ColorDeficiencyName(ColorDeficiency d) {
    switch (d) {
        case ColorDeficiency::PROTAN:
            return "protan";
        case ColorDeficiency::DEUTAN:
            return "deutan";
        case ColorDeficiency::TRITAN:
            return "tritan";
    }
    // Reached only by a value outside the enumerators, which yields an empty name rather than
    // null.
    return "";
}

Color SimulateDeficiency(Color c, ColorDeficiency d) {
    // Any value other than PROTAN or DEUTAN selects the TRITAN matrix.
    const double(*m)[3] = d == ColorDeficiency::PROTAN   ? PROTAN
                          : d == ColorDeficiency::DEUTAN ? DEUTAN
                                                         : TRITAN;
    const double in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    double out[3];
    // Each matrix row sums to 1 within rounding, so greys come out unchanged. The inputs must be
    // linear, as the matrices are defined for linear RGB.
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {static_cast<float>(ToEncoded(out[0])), static_cast<float>(ToEncoded(out[1])),
            static_cast<float>(ToEncoded(out[2])), c.a};
}

}  // namespace engine
