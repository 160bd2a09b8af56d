/*
 * Measures colour contrast in three steps: each sRGB component is linearised and weighted into a
 * relative luminance, two luminances become a ratio, and the ratio picks black or white text.
 */
#include "app/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace tarnwell {
namespace {

double LinearComponent(int value) {
  const double c = value / 255.0;
  // Undoes the sRGB curve: 10 gives c≈0.039, which is under the threshold, so the result is
  // 0.039/12.92≈0.003; 255 gives 1.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * LinearComponent(rgb.red()) + 0.7152 * LinearComponent(rgb.green()) +
         0.0722 * LinearComponent(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double first = RelativeLuminance(a);
  const double second = RelativeLuminance(b);
  // For white against black this is (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableTextColour(const QColor& background) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace tarnwell
