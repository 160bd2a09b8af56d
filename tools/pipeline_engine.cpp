#include "pipeline_engine.h"

#include <string>

#include "sp_voice.h"
#include "speech_dispatcher_engine.h"
#include "system_voices.h"

namespace tarnwell {

std::unique_ptr<SpeechEngine> ConnectPipelineEngine(const PipelineOptions& options) {
  switch (options.engine) {
    case PipelineEngine::kNone:
      return nullptr;
    case PipelineEngine::kEspeakNg:
      return ConnectSpeechEngine();
    case PipelineEngine::kSpeechDispatcher: {
      const double rate = options.rate.value_or(1.0);
      if (!options.voice) return std::make_unique<SpeechDispatcherEngine>("", "", rate);
      // MODULE[/VOICE] is a system voice id without its prefix.
      return ConnectSystemVoice(std::string(kSystemVoicePrefix) + *options.voice, rate);
    }
  }
  return nullptr;
}

}  // namespace tarnwell
