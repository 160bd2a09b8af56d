// Which eSpeak NG voice answers a request for a named voice.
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

}  // namespace tarnwell
