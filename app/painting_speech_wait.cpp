#include "app/painting_speech_wait.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "app/held_input.h"

namespace tarnwell {

PaintingSpeechWait::PaintingSpeechWait(QWidget* window) : window_(window) {}

void PaintingSpeechWait::WaitUntil(const std::function<bool()>& finished) {
  const HeldInput held(window_);
  while (!finished()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void PaintingSpeechWait::Wake() {
  // A posted event ends the wait for more events; it does nothing itself.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

}  // namespace tarnwell
