// Which of black and white text reads best on a colour, measured as the web's
// accessibility guidelines measure contrast.
#pragma once

#include <QColor>

namespace tarnwell {

// The contrast those guidelines ask of normal text.
inline constexpr double kReadableContrast = 4.5;

// The colour's relative luminance, 0 for black to 1 for white, from its sRGB
// components.
double RelativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05): 1 for two equal colours, 21 for black
// on white. The order of the two does not matter.
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever contrasts more with `background` (black on a tie).
// One of them always reaches kReadableContrast.
QColor ReadableTextColour(const QColor& background);

}  // namespace tarnwell
