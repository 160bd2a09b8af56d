// Cuts the first sentence off a piece of the book's text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwell {

// The first sentence of `text`, trimmed. A sentence ends at the earliest of a
// fixed table of punctuation patterns; two of them make the whole text one
// sentence. Without any pattern the text comes back unchanged and untrimmed.
// No input is an error.
std::string ExtractFirstSentence(std::string_view text);

// Takes sentence after sentence off one long text without searching it again
// from the start each time: every pattern's next occurrence is remembered, so
// a paragraph costs time in proportion to its length, not to its square.
class SentenceCursor {
 public:
  // `text` must outlive the cursor.
  explicit SentenceCursor(std::string_view text);

  // Trim(ExtractFirstSentence(text.substr(begin, end - begin))), as a view
  // into the text. Between calls `begin` may only grow and `end` only shrink.
  std::string_view TrimmedFirstSentence(std::size_t begin, std::size_t end);

  static constexpr std::size_t kTerminatorCount = 15;

 private:
  std::string_view text_;
  // Per terminator: where its search last started, and the first occurrence
  // found from there (npos when there is none).
  std::array<std::size_t, kTerminatorCount> searchedFrom_;
  std::array<std::size_t, kTerminatorCount> found_;
};

}  // namespace tarnwell
