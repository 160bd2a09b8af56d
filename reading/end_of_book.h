// The closing words of the novel: the reading ends after the sentence that holds them.
#pragma once

#include <string_view>

namespace tarnwell {

// The last 19 characters of the book's last sentence, without its final
// punctuation, exactly as in the book file.
inline constexpr std::string_view EndOfBookPhrase = "ed him home at last";

// True when the spoken markup holds the closing words (case-sensitive).
bool HoldsEndOfBook(std::string_view markup);

}  // namespace tarnwell
