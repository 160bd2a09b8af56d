#include "app/button_clicks.h"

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
    // The cast waits for the two kinds handled here: the filter also sees
    // the events of a button being destroyed, which is no button by then.
    const bool pumpPointClick = event->type() == PumpPointClickEventType();
    if (!pumpPointClick && event->type() != QEvent::Shortcut) return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    if (pumpPointClick) {
      if (button->isEnabled()) button->click();
    } else if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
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
