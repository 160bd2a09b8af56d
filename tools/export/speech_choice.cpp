#include "tools/export/speech_choice.h"

#include <memory>
#include <vector>

#include "speech/espeak_engine.h"
#include "speech/listener_choices.h"
#include "speech/memory_audio_sink.h"

namespace tarnwell {

void ApplySpeechChoice(EspeakEngine& engine, const SpeechChoice& choice) {
  const std::vector<VoiceOption> offered = engine.ListenerVoices();
  if (choice.savedVoice) {
    engine.SetListenerChoices({ParseVoiceSetting(choice.voice, offered), choice.ratePercent});
    return;
  }
  engine.SetListenerChoices(ChoicesForVoiceAskedFor(offered, choice.voice, choice.ratePercent,
                                                    "tarnwell-export --voices"));
}

std::vector<VoiceOption> SpeechChoiceVoices() {
  return EspeakEngine(std::make_unique<MemoryAudioSink>()).ListenerVoices();
}

void CheckSpeechChoice(const SpeechChoice& choice) {
  if (choice.savedVoice || choice.voice.empty()) return;  // nothing here can be refused
  EspeakEngine engine(std::make_unique<MemoryAudioSink>());
  ApplySpeechChoice(engine, choice);
}

}  // namespace tarnwell
