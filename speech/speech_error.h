// The one error type of speech output.
#pragma once

#include <stdexcept>

namespace tarnwell {

// Raised when the engine cannot be had or an utterance cannot be spoken. The
// message is the engine's own description of the fault.
class SpeechError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnwell
