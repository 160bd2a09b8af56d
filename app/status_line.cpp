/*
 * A label that shows a standing status text and can briefly replace it with a flashed message.
 * Flash shows the message and starts a single-shot timer; when the timer fires, the standing text
 * comes back. A ShowStatus call while the timer runs only stores the text until then. The text
 * colour is worked out again from the window background whenever the palette changes.
 */
#include "app/status_line.h"

#include <QEvent>
#include <QPalette>

#include "app/text_contrast.h"

namespace tarnwell {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusLine"));
  setAccessibleName(QStringLiteral("Status"));
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  flash_.setSingleShot(true);
  flash_.setInterval(kFlashMs);
  connect(&flash_, &QTimer::timeout, this, [this] { setText(status_); });
  FollowBackground();
}

void StatusLine::ShowStatus(const QString& text) {
  status_ = text;
  if (!flash_.isActive()) setText(status_);
}

void StatusLine::Flash(const QString& message) {
  setText(message);
  flash_.start();
}

void StatusLine::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowBackground();
}

void StatusLine::FollowBackground() {
  const QColor text = ReadableTextColour(palette().color(QPalette::Window));
  // Returning when the colour already fits also ends the PaletteChange that setPalette below
  // raises, so the handler does not loop.
  if (palette().color(QPalette::WindowText) == text) return;
  // Only the text's colour is our own; the background stays the window's.
  QPalette own;
  own.setColor(QPalette::WindowText, text);
  setPalette(own);
}

}  // namespace tarnwell
