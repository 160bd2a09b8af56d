#include "listener_settings.h"

#include <string>

namespace tarnwell {

ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered) {
  return ParseListenerChoices(settings.ReadString(kSpeechSection, "Voice", ""),
                              settings.ReadString(kSpeechSection, "Rate", ""), offered);
}

void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices) {
  settings.WriteString(kSpeechSection, "Voice", choices.voiceId);
  settings.WriteInteger(kSpeechSection, "Rate", choices.ratePercent);
}

}  // namespace tarnwell
