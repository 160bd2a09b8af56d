// The engines that speak tarnwell-pipeline's utterances, with the listener's
// speed and voice from the command line.
#pragma once

#include <memory>

#include "speech/listener_choices.h"
#include "speech/speech_engine.h"
#include "tools/pipeline_options.h"

namespace tarnwell {

// The listener's choices that --rate and --voice ask of `engine`. Throws
// UnknownVoiceError when the engine offers no voice of that id or name.
ListenerChoices ChoicesFromOptions(const SpeechEngine& engine, const PipelineOptions& options);

// Connects the engine that --engine names, or returns null when none is
// named. eSpeak NG speaks on the sound device with the --rate and --voice
// choices; speech-dispatcher is the server libspeechd finds (SPEECHD_ADDRESS
// included), with the --voice module and voice (else the server's default) at
// the --rate factor (else 1). Throws UnknownVoiceError as above, and
// SpeechError when the server cannot be reached or lacks the module or voice,
// or when eSpeak NG cannot be loaded.
std::unique_ptr<SpeechEngine> ConnectPipelineEngine(const PipelineOptions& options);

}  // namespace tarnwell
