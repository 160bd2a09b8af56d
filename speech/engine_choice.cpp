/*
 * Tries the system voice only for an id that parses as one; its SpeechError becomes the fallback
 * reason.
 */
#include "engine_choice.h"

#include "sp_voice.h"
#include "system_voices.h"

namespace tarnwell {

ChosenEngine ConnectChosenEngine(std::string_view voiceId, double rateFactor) {
  ChosenEngine chosen;
  if (ParseSystemVoiceId(voiceId)) {
    try {
      chosen.engine = ConnectSystemVoice(voiceId, rateFactor);
      return chosen;
    } catch (const SpeechError& error) {
      chosen.fallbackReason = error.what();
    }
  }
  chosen.engine = ConnectSpeechEngine();
  return chosen;
}

}  // namespace tarnwell
