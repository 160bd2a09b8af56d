// The listener's voice and rate, as the export hands them to every worker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "speech/listener_choices.h"

namespace tarnwell {

class AudioSink;
class SpeechEngine;

struct SpeechChoice {
  std::string voice;      // a voice id or readable name; empty: the reader's own voice mapping
  int ratePercent = 100;  // 50 to 300: the voice's normal rate is 100
  // The voice comes from the reader's settings: one the engine does not offer
  // (edited by hand, since uninstalled, or one of the desktop's) means the
  // reader's own mapping, as in the window, rather than an error.
  bool savedVoice = false;
};

// Makes `engine` speak with the choice, before the first utterance. Throws
// UnknownVoiceError for a voice asked for on the command line that the engine
// does not offer by that id or name.
void ApplySpeechChoice(SpeechEngine& engine, const SpeechChoice& choice);

// The reader's built-in voices (BuiltInEngine) speaking into `sink` with the
// choice applied. Throws as ApplySpeechChoice,
// and SpeechError when the engine cannot be loaded.
std::unique_ptr<SpeechEngine> MakeChoiceEngine(const SpeechChoice& choice,
                                               std::unique_ptr<AudioSink> sink);

// The voices a SpeechChoice may name, by id and readable name. Throws
// SpeechError when the engine cannot be loaded.
std::vector<VoiceOption> SpeechChoiceVoices();

// Throws UnknownVoiceError, as ApplySpeechChoice would in every worker, before
// any worker starts. Loads the engine to list its voices only when a voice
// was asked for on the command line; throws SpeechError when it cannot.
void CheckSpeechChoice(const SpeechChoice& choice);

}  // namespace tarnwell
