// The text view's editor: a QTextEdit that paints one range of its text, the
// sentence being spoken, in a tint of its own over everything else, the
// selection included, with or without the focus.
#pragma once

#include <QColor>
#include <QTextCursor>
#include <QTextEdit>

class QPaintEvent;
class QRegion;

namespace tarnwell {

class TintedTextEdit final : public QTextEdit {
 public:
  // The tint: a pale amber, apart from the selection's colours.
  static inline const QColor kTint{255, 232, 150};

  explicit TintedTextEdit(QWidget* parent = nullptr);

  // Tints the document positions [from, to) from the next paint on; an empty
  // range removes the tint.
  void SetTint(int from, int to);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the tinted characters are drawn, in document coordinates.
  QRegion TintedArea() const;

  QTextCursor tinted_;  // follows the text should it change
};

}  // namespace tarnwell
