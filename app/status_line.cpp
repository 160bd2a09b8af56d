#include "app/status_line.h"

namespace tarnwell {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusLine"));
  setAccessibleName(QStringLiteral("Status"));
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  flash_.setSingleShot(true);
  flash_.setInterval(kFlashMs);
  connect(&flash_, &QTimer::timeout, this, [this] { setText(status_); });
}

void StatusLine::ShowStatus(const QString& text) {
  status_ = text;
  if (!flash_.isActive()) setText(status_);
}

void StatusLine::Flash(const QString& message) {
  setText(message);
  flash_.start();
}

}  // namespace tarnwell
