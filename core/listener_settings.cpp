/*
 * Reads and writes the listener's [Speech] Voice and Rate. Every reader goes through
 * ReadSavedSpeech, and each caller then narrows the saved voice in its own way.
 */
#include "core/listener_settings.h"

#include <string>

#include "speech/system_voices.h"

namespace tarnwell {
namespace {

constexpr char kSpeechSection[] = "Speech";
constexpr char kVoiceKey[] = "Voice";
constexpr char kRateKey[] = "Rate";

}  // namespace

SavedSpeech ReadSavedSpeech(const IniFile& settings) {
  return {settings.ReadString(kSpeechSection, kVoiceKey, ""),
          ParseRateSetting(settings.ReadString(kSpeechSection, kRateKey, ""))};
}

ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered) {
  const SavedSpeech saved = ReadSavedSpeech(settings);
  // ParseVoiceSetting settles the saved voice against `offered`; the rate passes through as
  // ReadSavedSpeech parsed it.
  return {ParseVoiceSetting(saved.voice, offered), saved.ratePercent};
}

std::string ReadSavedSystemVoice(const IniFile& settings) {
  std::string voice = ReadSavedSpeech(settings).voice;
  // Only a voice that ParseSystemVoiceId accepts is returned, unchanged.
  return ParseSystemVoiceId(voice) ? voice : std::string();
}

// Voice is queued first and Rate second.
void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices) {
  settings.WriteString(kSpeechSection, kVoiceKey, choices.voiceId);
  settings.WriteInteger(kSpeechSection, kRateKey, choices.ratePercent);
}

}  // namespace tarnwell
