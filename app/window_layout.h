// Pure arithmetic of the window's placement, size ladder and colour.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <random>

namespace tarnwell {

// Design size of the window, in pixels at 96 dots per inch.
inline constexpr QSize kDesignWindowSize{780, 600};

// Where a window of `window` size sits centred on a `screen`: each half is
// rounded toward zero by itself before the subtraction. Never fails.
constexpr QPoint CentredOrigin(QSize screen, QSize window) {
  return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

// The view's next font size on Font Size +: 16, 24, 36, then 48 points.
constexpr int NextFontSize(int points) {
  if (points >= 36) return 48;
  if (points >= 24) return 36;
  if (points >= 16) return 24;
  return 16;
}

// Largest size the Font Size + button leads to; it is disabled from there on.
inline constexpr int kLargestFontSize = 48;

// True for a size the Font Size + ladder leads to.
constexpr bool IsLadderFontSize(int points) {
  return points == 16 || points == 24 || points == 36 || points == 48;
}

// One step down the ladder: 48, 36, 24, 16, then 0 for the design's own
// size, where it stays.
constexpr int PreviousFontSize(int points) {
  if (points > 36) return 36;
  if (points > 24) return 24;
  if (points > 16) return 16;
  return 0;
}

// A background colour from three draws below 255, taken as blue, green and
// red in that order, so no component is ever 255.
template <typename Generator>
QColor RandomBackground(Generator& generator) {
  std::uniform_int_distribution<int> belowMaximum(0, 254);
  const int blue = belowMaximum(generator);
  const int green = belowMaximum(generator);
  const int red = belowMaximum(generator);
  return QColor(red, green, blue);
}

}  // namespace tarnwell
