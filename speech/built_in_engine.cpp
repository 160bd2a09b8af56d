#include "speech/built_in_engine.h"

#include "speech/espeak_engine.h"
#include "speech/flite_engine.h"
#include "speech/listener_choices.h"
#include "speech/memory_audio_sink.h"

namespace tarnwell {

std::vector<VoiceOption> BuiltInVoiceOptions() {
  std::vector<VoiceOption> voices =
      EspeakEngine(std::make_unique<MemoryAudioSink>()).ListenerVoices();
  for (VoiceOption& voice : FliteVoiceOptions()) voices.push_back(std::move(voice));
  return voices;
}

bool IsFliteVoice(std::string_view voiceNameOrId) {
  return FindVoiceOption(FliteVoiceOptions(), voiceNameOrId) != nullptr;
}

std::unique_ptr<SpeechEngine> MakeBuiltInEngine(std::string_view voiceNameOrId,
                                                std::unique_ptr<AudioSink> sink) {
  if (IsFliteVoice(voiceNameOrId)) return std::make_unique<FliteEngine>(std::move(sink));
  return std::make_unique<EspeakEngine>(std::move(sink));
}

}  // namespace tarnwell
