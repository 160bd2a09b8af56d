/*
 * While a HeldInput exists, an application-wide filter holds back input events bound for widgets
 * of one window, keeping clones in arrival order. The destructor removes the filter and posts the
 * kept events back to their receivers, so they arrive after the hold ends.
 */
#include "app/held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/button_clicks.h"
#include "app/pump_point_action.h"

namespace tarnwell {

HeldInput::HeldInput(QWidget* window) : window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (Kept& kept : kept_) {
    // Ownership of each event passes to postEvent; an event whose receiver is empty is freed with
    // its entry.
    if (kept.receiver) QCoreApplication::postEvent(kept.receiver, kept.event.release());
  }
}

bool HeldInput::IsHeldKind(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::InputMethod:
      return true;
    default:
      // Event types registered at run time cannot be case labels, so they are compared here.
      return event.type() == PumpPointClickEventType() ||
             event.type() == PumpPointAction::EventType();
  }
}

bool HeldInput::eventFilter(QObject* receiver, QEvent* event) {
  if (!IsHeldKind(*event) || !receiver->isWidgetType()) return false;
  // window() gives the top-level widget, so input for another window, such as an error box, passes
  // through.
  if (static_cast<QWidget*>(receiver)->window() != window_) return false;
  // Mouse moves only matter as the latest place of the pointer between two
  // other events; keep one, not hundreds.
  if (event->type() == QEvent::MouseMove && !kept_.empty() && kept_.back().receiver == receiver &&
      kept_.back().event->type() == QEvent::MouseMove) {
    kept_.back().event.reset(event->clone());
    return true;
  }
  // The filtered event belongs to its sender and is deleted after delivery, so a clone is kept;
  // returning true stops delivery now.
  kept_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
  return true;
}

}  // namespace tarnwell
