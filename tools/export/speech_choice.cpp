/*
 * Applies a SpeechChoice to the reader's built-in engine and checks a command-line voice before
 * any worker starts. A voice from the saved settings is resolved by ParseVoiceSetting against the
 * offered list. A voice asked for on the command line goes through ChoicesForVoiceAskedFor, given
 * the command that lists the voices.
 */
#include "tools/export/speech_choice.h"

#include <memory>
#include <vector>

#include "speech/built_in_engine.h"
#include "speech/listener_choices.h"
#include "speech/memory_audio_sink.h"

namespace tarnwell {

void ApplySpeechChoice(SpeechEngine& engine, const SpeechChoice& choice) {
  const std::vector<VoiceOption> offered = engine.ListenerVoices();
  if (choice.savedVoice) {
    engine.SetListenerChoices({ParseVoiceSetting(choice.voice, offered), choice.ratePercent});
    return;
  }
  engine.SetListenerChoices(ChoicesForVoiceAskedFor(offered, choice.voice, choice.ratePercent,
                                                    "tarnwell-export --voices"));
}

std::vector<VoiceOption> SpeechChoiceVoices() {
  // The sink only lets the engine be built; nothing is spoken into it.
  return BuiltInEngine(std::make_unique<MemoryAudioSink>()).ListenerVoices();
}

std::unique_ptr<SpeechEngine> MakeChoiceEngine(const SpeechChoice& choice,
                                               std::unique_ptr<AudioSink> sink) {
  std::unique_ptr<SpeechEngine> engine = std::make_unique<BuiltInEngine>(std::move(sink));
  ApplySpeechChoice(*engine, choice);
  return engine;
}

void CheckSpeechChoice(const SpeechChoice& choice) {
  if (choice.savedVoice || choice.voice.empty()) return;  // nothing here can be refused
  // The engine made here is thrown away; only the error ApplySpeechChoice may raise matters.
  MakeChoiceEngine(choice, std::make_unique<MemoryAudioSink>());
}

}  // namespace tarnwell
