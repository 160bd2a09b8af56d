// Gives every sentence its voice element.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// The opening voice tag, the sentence unchanged and the closing voice tag,
// with nothing between them: the sentence's first character directly follows
// ">" and its last directly precedes "<".
std::string WrapSentenceInVoice(std::string_view sentence);

// The text with every carriage return and line feed deleted; nothing takes
// their place.
std::string RemoveLineBreaks(std::string_view text);

}  // namespace tarnwell
