// The strip under the text view, where the design has nothing: where the
// reading stands, and for a moment what a key or the menu has just changed.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

namespace tarnwell {

class StatusLine final : public QLabel {
 public:
  // How long a change stays on the line.
  static constexpr int kFlashMs = 2500;

  explicit StatusLine(QWidget* parent);

  // The standing text, shown unless a change is being shown.
  void ShowStatus(const QString& text);
  const QString& Status() const { return status_; }

  // Shows `message` for kFlashMs, then the standing text again.
  void Flash(const QString& message);

 protected:
  // The window's background is drawn at random: the text follows it in black
  // or white, whichever reads better on it.
  void changeEvent(QEvent* event) override;

 private:
  void FollowBackground();

  QString status_;
  QTimer flash_;
};

}  // namespace tarnwell
