// The desktop's own voices, as the voice menu offers them: speech-dispatcher's
// modules and their voices, each under a stable id that settings can keep.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/speech_engine.h"

namespace tarnwell {

// Every system voice id starts with this.
inline constexpr std::string_view kSystemVoicePrefix = "speech-dispatcher:";

// A module and one of its voices; an empty voice is the module's default.
struct SystemVoiceId {
  std::string module;
  std::string voice;

  friend bool operator==(const SystemVoiceId&, const SystemVoiceId&) = default;
};

// "speech-dispatcher:MODULE/VOICE", or "speech-dispatcher:MODULE" for the
// module's default voice.
std::string FormatSystemVoiceId(const SystemVoiceId& id);

// Reads an id made by FormatSystemVoiceId (the voice is everything after the
// first "/", so it may hold one itself). Returns nullopt for any other text,
// a built-in voice's id among them, and for an empty module or voice.
std::optional<SystemVoiceId> ParseSystemVoiceId(std::string_view id);

struct SystemVoice {
  std::string id;        // as FormatSystemVoiceId makes it
  std::string name;      // in words: "English, kal16", "flite: default voice"
  std::string language;  // as the module gives it; empty for the default entry
};

// One module's entries: its default voice first, then its own voices.
struct SystemVoiceModule {
  std::string module;
  std::vector<SystemVoice> voices;
};

struct SystemVoiceList {
  std::vector<SystemVoiceModule> modules;
  // Why there are no system voices ("speech-dispatcher cannot be reached:
  // ..."); empty when the server answered.
  std::string unavailableReason;
};

// Asks the server libspeechd finds (starting it the way libspeechd does when
// it is not running) for its modules and their voices that speak `language`:
// "en" keeps "en", "en-US", "en-029" ...; voices that name no language are
// kept; an empty `language` keeps them all. The "dummy" module, the server's
// stand-in that only says it has no voice, is left out. Never throws: when no
// server answers, the list is empty and says why.
SystemVoiceList ListSystemVoices(std::string_view language = "en");

// Connects a speech-dispatcher engine for a system voice id at the reader's
// rate (a factor of the normal pace, 0.5..3.0). Throws SpeechError when the
// id is not one, no server answers, or it lacks the module or voice; the
// message says which, naming speech-dispatcher.
std::unique_ptr<SpeechEngine> ConnectSystemVoice(std::string_view id, double rateFactor);

}  // namespace tarnwell
