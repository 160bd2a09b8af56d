// A word of the book that the book itself tells the voice how to say.
#pragma once

#include <string>

namespace tarnwell {

struct WordPronunciation {
  static constexpr int kEveryOccurrence = -1;

  std::string written;   // the word or words as the text writes them, code page 1252
  std::string phonemes;  // UTF-8, as the book writes them
  std::string alphabet;  // as the book names it: "ipa", "x-sampa", ...
  // Which of the utterance's whole-word occurrences of `written` it is meant
  // for (0 for the first), or every one.
  int occurrence = kEveryOccurrence;

  bool operator==(const WordPronunciation&) const = default;
};

}  // namespace tarnwell
