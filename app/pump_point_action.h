// Work that the window's own input asks for, done the next time the window
// takes its input: once the event being handled has returned when idle, at
// the read loop's next pump point during a reading.
#pragma once

#include <QEvent>
#include <functional>

namespace tarnwell {

// An event that carries the work; posted to the window and held with the
// user's input while a sentence is spoken (HeldInput).
class PumpPointAction final : public QEvent {
 public:
  static QEvent::Type EventType();

  explicit PumpPointAction(std::function<void()> action);
  // Does the work. Its errors are the caller's to catch.
  void Run() const { action_(); }

  QEvent* clone() const override { return new PumpPointAction(*this); }

 private:
  PumpPointAction(const PumpPointAction&) = default;

  std::function<void()> action_;
};

}  // namespace tarnwell
