// Which built-in voice answers a request for a named voice.
#pragma once

#include <optional>
#include <string_view>

namespace tarnwell {

// The voice the reader speaks in unless a request names another: eSpeak NG's
// American English male voice.
inline constexpr std::string_view kDefaultEspeakVoice = "en-us";

// The eSpeak NG voice for a voice name as the reader's markup requests it
// ("Microsoft Sam" and its two companions of the same family). Names are
// matched without regard to ASCII case or surrounding blanks. Returns nullopt
// for a name we do not know: the engine then keeps its current voice.
std::optional<std::string_view> EspeakVoiceForName(std::string_view requestedName);

// The Flite voice id for such a name, matched the same way: the reader's own
// man's voice for "Microsoft Sam", a woman's for "Microsoft Mary", another
// man's for "Microsoft Mike". Returns nullopt for a name we do not know.
std::optional<std::string_view> FliteVoiceForName(std::string_view requestedName);

}  // namespace tarnwell
