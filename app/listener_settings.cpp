#include "listener_settings.h"

#include <string>

#include "system_voices.h"

namespace tarnwell {

ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered) {
  return ParseListenerChoices(settings.ReadString(kSpeechSection, "Voice", ""),
                              settings.ReadString(kSpeechSection, "Rate", ""), offered);
}

std::string ReadSavedSystemVoice(const IniFile& settings) {
  std::string voice = settings.ReadString(kSpeechSection, "Voice", "");
  return ParseSystemVoiceId(voice) ? voice : std::string();
}

void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices) {
  settings.WriteString(kSpeechSection, "Voice", choices.voiceId);
  settings.WriteInteger(kSpeechSection, "Rate", choices.ratePercent);
}

}  // namespace tarnwell
