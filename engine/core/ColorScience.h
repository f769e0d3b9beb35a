#pragma once
// How colours read to people: WCAG relative luminance and contrast ratio, CIE L*a*b* with the
// CIEDE2000 colour difference, and the simulated colour-vision deficiencies of Machado, Oliveira
// and Fernandes (2009) at full severity. Colours are sRGB, components 0..1; alpha is ignored.

#include "engine/core/Math.h"

namespace engine {

/// WCAG 2 relative luminance: 0 for black, 1 for white.
float RelativeLuminance(Color c);
/// WCAG 2 contrast ratio of two opaque colours, 1 (same) to 21 (black on white).
float ContrastRatio(Color a, Color b);
/// Black or white, whichever contrasts more with `background` (never below 4.58:1).
Color ReadableTone(Color background);
/// `top` drawn over the opaque `bottom` with `top`'s alpha.
Color Over(Color top, Color bottom);

struct Lab {
    float l = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};
/// CIE L*a*b* under the D65 white.
Lab ToLab(Color c);
/// CIEDE2000 difference (kL = kC = kH = 1); about 2.3 is the smallest difference most people see.
float DeltaE2000(Lab x, Lab y);
float DeltaE2000(Color x, Color y);

enum class ColorDeficiency { PROTAN, DEUTAN, TRITAN };
inline constexpr ColorDeficiency COLOR_DEFICIENCIES[] = {
    ColorDeficiency::PROTAN, ColorDeficiency::DEUTAN, ColorDeficiency::TRITAN};
const char* ColorDeficiencyName(ColorDeficiency d);
/// The colour as seen with the deficiency at severity 1 (the dichromat's view).
Color SimulateDeficiency(Color c, ColorDeficiency d);

}  // namespace engine
