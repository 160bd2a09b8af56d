#include "button_clicks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcutEvent>

namespace tarnwell {
namespace {

// Handles a button's shortcut and posted-click events by clicking it.
class ClickingFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = static_cast<QAbstractButton*>(watched);
    if (event->type() == PumpPointClickEventType()) {
      if (button->isEnabled()) button->click();
      return true;
    }
    if (event->type() != QEvent::Shortcut) return false;
    if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
      button->setFocus(Qt::ShortcutFocusReason);
    } else {
      button->click();
    }
    return true;
  }
};

}  // namespace

QEvent::Type PumpPointClickEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void ClickOnShortcut(QAbstractButton* button) {
  button->installEventFilter(new ClickingFilter(button));
}

void PostPumpPointClick(QAbstractButton* button) {
  QCoreApplication::postEvent(button, new QEvent(PumpPointClickEventType()));
}

}  // namespace tarnwell
