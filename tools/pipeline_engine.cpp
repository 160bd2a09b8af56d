/*
 * Turns parsed pipeline options into something that speaks: nothing, the eSpeak NG engine with
 * listener choices resolved from --voice and --rate, or a speech-dispatcher connection.
 */
#include "tools/pipeline_engine.h"

#include <string>
#include <vector>

#include "speech/sp_voice.h"
#include "speech/speech_dispatcher_engine.h"
#include "speech/system_voices.h"

namespace tarnwell {

ListenerChoices ChoicesFromOptions(const SpeechEngine& engine, const PipelineOptions& options) {
  // A missing --voice passes an empty string and a missing --rate the normal percentage; the last
  // argument is the command the lookup can point the listener to.
  return ChoicesForVoiceAskedFor(engine.ListenerVoices(), options.voice.value_or(""),
                                 options.ratePercent.value_or(kNormalRatePercent),
                                 "tarnwell-pipeline --voices");
}

std::unique_ptr<SpeechEngine> ConnectPipelineEngine(const PipelineOptions& options) {
  switch (options.engine) {
    case PipelineEngine::kNone:
      return nullptr;
    case PipelineEngine::kEspeakNg: {
      std::unique_ptr<SpeechEngine> engine = ConnectSpeechEngine();
      engine->SetListenerChoices(ChoicesFromOptions(*engine, options));
      return engine;
    }
    case PipelineEngine::kSpeechDispatcher: {
      // Percent becomes a factor: --rate given as 150 percent gives 1.5, and no --rate gives the
      // normal percentage over 100.
      const double rate = options.ratePercent.value_or(kNormalRatePercent) / 100.0;
      if (!options.voice) return std::make_unique<SpeechDispatcherEngine>("", "", rate);
      // MODULE[/VOICE] is a system voice id without its prefix.
      return ConnectSystemVoice(std::string(kSystemVoicePrefix) + *options.voice, rate);
    }
  }
  return nullptr;
}

}  // namespace tarnwell
