#include "speech/system_voices.h"

#include "speech/ascii_case.h"
#include "speech/speech_dispatcher_connection.h"
#include "speech/speech_dispatcher_engine.h"
#include "speech/system_voice_names.h"

namespace tarnwell {
namespace {

// speech-dispatcher's stand-in module: it only plays a recording saying that
// no voice is set up.
constexpr std::string_view kStandInModule = "dummy";

bool NamesNoLanguage(std::string_view language) {
  // "" and "none" are the two ways a voice says it names no language.
  return language.empty() || language == "none";
}

// "en" speaks "en", "en-US" and "en_GB", but not "eo". `wanted` is lower case.
bool Speaks(std::string_view voiceLanguage, std::string_view wanted) {
  if (wanted.empty() || NamesNoLanguage(voiceLanguage)) return true;
  // Only the wanted length is compared, and the next character must separate: against "en",
  // "en-US" sees '-' and compares "en", while "eng" sees 'g' and is refused; a shorter voice
  // language fails on length below.
  if (voiceLanguage.size() > wanted.size()) {
    const char next = voiceLanguage[wanted.size()];
    if (next != '-' && next != '_') return false;
    voiceLanguage = voiceLanguage.substr(0, wanted.size());
  }
  // Only `wanted` is lower case, so the voice's own case is ignored here.
  return EqualsIgnoringAsciiCase(voiceLanguage, wanted);
}

SystemVoiceModule ListModule(SpeechDispatcherConnection& connection, const std::string& module,
                             std::string_view language) {
  SystemVoiceModule entry{module, {}};
  // The default entry has an empty voice, so its id carries no "/" and it has no language.
  entry.voices.push_back({FormatSystemVoiceId({module, ""}), module + ": default voice", ""});
  for (const ServerVoice& voice : connection.Voices(module)) {
    // A nameless voice would format to the default entry's id, so it is skipped.
    if (voice.name.empty() || !Speaks(voice.language, language)) continue;
    entry.voices.push_back({FormatSystemVoiceId({module, voice.name}),
                            SystemVoiceNameInWords(voice.name, voice.language), voice.language});
  }
  return entry;
}

}  // namespace

std::string FormatSystemVoiceId(const SystemVoiceId& id) {
  std::string text = std::string(kSystemVoicePrefix) + id.module;
  if (!id.voice.empty()) text += "/" + id.voice;
  return text;
}

std::optional<SystemVoiceId> ParseSystemVoiceId(std::string_view id) {
  if (!id.starts_with(kSystemVoicePrefix)) return std::nullopt;
  id.remove_prefix(kSystemVoicePrefix.size());
  // The first "/" splits: "speech-dispatcher:espeak-ng/en" gives module "espeak-ng" and voice
  // "en"; with no "/", substr to npos keeps the whole rest as the module.
  const std::size_t slash = id.find('/');
  SystemVoiceId parsed{std::string(id.substr(0, slash)), ""};
  if (slash != std::string_view::npos) {
    parsed.voice = std::string(id.substr(slash + 1));
    // A trailing "/" names no voice and is refused rather than read as the default.
    if (parsed.voice.empty()) return std::nullopt;
  }
  if (parsed.module.empty()) return std::nullopt;
  return parsed;
}

SystemVoiceList ListSystemVoices(std::string_view language) {
  std::string wanted(language);
  // Lowered once here, so each Speaks call can compare against lower case.
  for (char& c : wanted) c = LowerAscii(c);
  SystemVoiceList list;
  try {
    // Listing needs no events, so the callback ignores them.
    SpeechDispatcherConnection connection([](std::size_t, SpeechServerEvent) {});
    for (const std::string& module : connection.Modules()) {
      if (module == kStandInModule) continue;
      list.modules.push_back(ListModule(connection, module, wanted));
    }
    if (list.modules.empty()) list.unavailableReason = "speech-dispatcher has no voice modules";
  } catch (const SpeechError& error) {
    // Modules gathered before the failure are dropped, so the list is either whole or empty with a
    // reason.
    list.modules.clear();
    list.unavailableReason = error.what();
  }
  return list;
}

std::unique_ptr<SpeechEngine> ConnectSystemVoice(std::string_view id, double rateFactor) {
  const std::optional<SystemVoiceId> voice = ParseSystemVoiceId(id);
  // A malformed id is refused before any connection is tried.
  if (!voice) throw SpeechError("\"" + std::string(id) + "\" is not a speech-dispatcher voice");
  return std::make_unique<SpeechDispatcherEngine>(voice->module, voice->voice, rateFactor);
}

}  // namespace tarnwell
