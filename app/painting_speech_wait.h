// What the window does while a sentence is spoken: it paints and answers the
// window system, but the user's clicks and keys wait for the reading's next
// pump point, as they did when speaking held the whole thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "speech/speech_wait.h"

namespace tarnwell {

class PaintingSpeechWait final : public SpeechWait {
 public:
  // `window`: the window whose input is held while speech is waited for.
  explicit PaintingSpeechWait(QWidget* window);

  // Processes events, sleeping while there are none, until `finished()`;
  // input to the window is held meanwhile and handled afterwards.
  void WaitUntil(const std::function<bool()>& finished) override;
  // Wakes the window's thread (thread-safe).
  void Wake() override;

 private:
  QPointer<QWidget> window_;
};

}  // namespace tarnwell
