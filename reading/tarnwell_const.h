// The voice tags that wrap every utterance's markup.
#pragma once

#include <string_view>

namespace tarnwell {

inline constexpr std::string_view kOpeningVoiceTag = "<VOICE REQUIRED=\"Name=Microsoft Sam\">";
inline constexpr std::string_view kClosingVoiceTag = "</VOICE>";

}  // namespace tarnwell
