// How the thread that asked for an utterance passes the time while another
// thread speaks it.
#pragma once

#include <functional>
#include <memory>

namespace tarnwell {

class SpeechWait {
 public:
  virtual ~SpeechWait() = default;

  // Returns once `finished()` is true. Called on the asking thread.
  virtual void WaitUntil(const std::function<bool()>& finished) = 0;

  // Tells the waiting thread that `finished()` may have become true. Called
  // on the speaking thread; must be safe there.
  virtual void Wake() = 0;
};

// Blocks the asking thread until the utterance has been spoken.
std::unique_ptr<SpeechWait> MakeBlockingSpeechWait();

}  // namespace tarnwell
