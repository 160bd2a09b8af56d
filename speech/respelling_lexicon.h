// The voice's own readings of the pronunciation table's respellings. The table
// respells words for the voice it was written for ("waited" becomes "wait id");
// eSpeak NG reads several of those respellings worse than the plain word, so
// the markup mapping gives it the phonemes the row means instead, and a voice
// that reads only letters is given back the word the row respelled.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarnwell {

enum class RespellingPlace {
  kWords,          // wherever the text stands as whole words
  kWholeEmphasis,  // only as the whole content of an emphasis element
};

struct Respelling {
  std::string_view text;      // as the table writes it, code page 1252 (ASCII here)
  std::string_view phonemes;  // eSpeak NG phoneme names, as for American English;
                              // empty where eSpeak NG reads the text as meant
  std::string_view written;   // the word the row respelled, as the book writes it
  RespellingPlace place;
};

// Which reading of an entry a voice is given.
enum class RespellingReading {
  kPhonemes,  // eSpeak NG phonemes: only the entries eSpeak NG misreads
  kWritten,   // the word the row respelled: every entry
};

// Every entry, in the order of the table below.
std::span<const Respelling> RespellingLexicon();

struct RespellingMatch {
  std::size_t begin = 0;
  std::size_t length = 0;
  std::string_view reading;  // the entry's phonemes or written word

  friend bool operator==(const RespellingMatch&, const RespellingMatch&) = default;
};

// The kWords respellings in `text` that have the `reading` asked for, left to
// right and not overlapping, the
// longest one where several start at the same place. A respelling counts only
// where it stands as whole words: the characters on either side of it are not
// letters, digits or apostrophes. `before` and `after` are the characters that
// lie beyond the two ends of `text` ('\0' for none). A written word may also
// stand before a possessive "'s" ("Proo it's" gives "Pruitt's"). Matching is exact and
// case-sensitive, as the table's replacements are. Never fails.
std::vector<RespellingMatch> FindRespellings(
    std::string_view text, char before = '\0', char after = '\0',
    RespellingReading reading = RespellingReading::kPhonemes);

// The `reading` of `text` when it is the whole content of an emphasis element
// and one of the kWholeEmphasis respellings that has that reading; nullopt
// otherwise.
std::optional<std::string_view> EmphasisedRespelling(
    std::string_view text, RespellingReading reading = RespellingReading::kPhonemes);

}  // namespace tarnwell
