// The window's voice component: owns the speech engine for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "speech_engine.h"

namespace tarnwell {

// Connects the reader's default engine: eSpeak NG speaking on the sound
// device. Throws SpeechError when no engine can be had (the reader then ends
// with exit code 1 before its window opens). A missing sound device is not
// an error here; it makes each Speak fail instead.
std::unique_ptr<SpeechEngine> ConnectSpeechEngine();

class TSpVoice {
 public:
  // Takes the engine to speak through. Throws SpeechError when it is null.
  explicit TSpVoice(std::unique_ptr<SpeechEngine> engine);

  // Speaks one utterance (flags: kSpeakIsXml for markup) and returns when it
  // has been heard. Returns the stream number. Throws SpeechError on failure.
  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags);

  // The engine's voices and the listener's choices; see SpeechEngine.
  std::vector<VoiceOption> ListenerVoices() const;
  void SetListenerChoices(const ListenerChoices& choices);

 private:
  std::unique_ptr<SpeechEngine> engine_;
};

}  // namespace tarnwell
