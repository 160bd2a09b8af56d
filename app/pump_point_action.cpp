/*
 * Gives PumpPointAction one registered event type and stores its work.
 */
#include "app/pump_point_action.h"

#include <utility>

namespace tarnwell {

QEvent::Type PumpPointAction::EventType() {
  // A function-local static, so the type is registered once, at the first call.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

PumpPointAction::PumpPointAction(std::function<void()> action)
    : QEvent(EventType()), action_(std::move(action)) {}

}  // namespace tarnwell
