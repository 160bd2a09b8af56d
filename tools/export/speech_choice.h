// The listener's voice and rate, as the export hands them to every worker.
#pragma once

#include <string>

namespace tarnwell {

class EspeakEngine;

struct SpeechChoice {
  std::string voice;      // a voice id; empty: the reader's own voice mapping
  int ratePercent = 100;  // 50 to 300: the voice's normal rate is 100

  bool IsDefault() const { return voice.empty() && ratePercent == 100; }
};

// Makes `engine` speak with the choice, before the first utterance. The engine
// has no voice or rate setting yet, so a choice other than the default is not
// applied: the export says so on standard error when it starts.
void ApplySpeechChoice(EspeakEngine& engine, const SpeechChoice& choice);

}  // namespace tarnwell
