// Temporary: the voice component until the speech library is in the tree.
#pragma once

#include <memory>

#include "speech_engine.h"

namespace tarnwell {

class TSpVoice {
 public:
  explicit TSpVoice(std::unique_ptr<SpeechEngine> engine) : engine_(std::move(engine)) {}
  std::uint32_t Speak(std::string_view markup, std::uint32_t flags) {
    return engine_->Speak(markup, flags);
  }

 private:
  std::unique_ptr<SpeechEngine> engine_;
};

inline std::unique_ptr<SpeechEngine> ConnectSpeechEngine() {
  throw SpeechError("No speech engine in this build");
}

}  // namespace tarnwell
