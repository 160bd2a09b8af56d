// Cuts the first sentence off a piece of the book's text.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// The first sentence of `text`, trimmed. A sentence ends at the earliest of a
// fixed table of punctuation patterns; two of them make the whole text one
// sentence. Without any pattern the text comes back unchanged and untrimmed.
// No input is an error.
std::string ExtractFirstSentence(std::string_view text);

}  // namespace tarnwell
