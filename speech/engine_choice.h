// Which engine speaks for a saved voice choice, falling back to the built-in
// voice when the desktop's voices cannot be had.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "speech_engine.h"

namespace tarnwell {

struct ChosenEngine {
  std::unique_ptr<SpeechEngine> engine;
  // Why the built-in voice speaks instead of the chosen system voice; empty
  // when the choice was honoured.
  std::string fallbackReason;
};

// Connects the engine for `voiceId`: a system voice id (see system_voices.h)
// connects speech-dispatcher at `rateFactor`; any other id gives the built-in
// engine (ConnectSpeechEngine), and so does a system voice that cannot be
// had, with the reason kept. Throws SpeechError only when the built-in
// engine cannot be had either.
ChosenEngine ConnectChosenEngine(std::string_view voiceId, double rateFactor);

}  // namespace tarnwell
