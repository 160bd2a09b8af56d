// The engine that speaks tarnwell-pipeline's utterances as they are printed.
#pragma once

#include <memory>

#include "pipeline_options.h"
#include "speech_engine.h"

namespace tarnwell {

// Connects the engine that --engine names, or returns null when none is
// named. speech-dispatcher is the server libspeechd finds (SPEECHD_ADDRESS
// included), with the --voice module and voice (else the server's default)
// at the --rate factor (else 1). Throws SpeechError when the server cannot be
// reached or lacks the module or voice, or when eSpeak NG cannot be loaded.
std::unique_ptr<SpeechEngine> ConnectPipelineEngine(const PipelineOptions& options);

}  // namespace tarnwell
