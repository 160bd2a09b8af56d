#include "speech_choice.h"

#include <optional>
#include <vector>

#include "espeak_engine.h"
#include "listener_choices.h"

namespace tarnwell {

void ApplySpeechChoice(EspeakEngine& engine, const SpeechChoice& choice) {
  const std::vector<VoiceOption> offered = engine.ListenerVoices();
  if (choice.savedVoice) {
    engine.SetListenerChoices({ParseVoiceSetting(choice.voice, offered), choice.ratePercent});
    return;
  }
  const std::optional<ListenerChoices> choices =
      ChoicesByVoiceName(offered, choice.voice, choice.ratePercent);
  if (!choices) {
    throw SpeechError("unknown voice \"" + choice.voice +
                      "\" (tarnwell-pipeline --voices lists them)");
  }
  engine.SetListenerChoices(*choices);
}

}  // namespace tarnwell
