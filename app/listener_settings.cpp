/*
 * Reads the listener's voice and speed from the settings' speech section and queues them back;
 * checking the stored text and giving defaults is left to ParseListenerChoices.
 */
#include "app/listener_settings.h"

#include <string>

#include "speech/system_voices.h"

namespace tarnwell {

ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered) {
  return ParseListenerChoices(settings.ReadString(kSpeechSettingsSection, "Voice", ""),
                              settings.ReadString(kSpeechSettingsSection, "Rate", ""), offered);
}

std::string ReadSavedSystemVoice(const IniFile& settings) {
  std::string voice = settings.ReadString(kSpeechSettingsSection, "Voice", "");
  // Returns the stored string as it stands, not a parsed form, and only when ParseSystemVoiceId
  // accepts it.
  return ParseSystemVoiceId(voice) ? voice : std::string();
}

void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices) {
  settings.WriteString(kSpeechSettingsSection, "Voice", choices.voiceId);
  settings.WriteInteger(kSpeechSettingsSection, "Rate", choices.ratePercent);
}

}  // namespace tarnwell
