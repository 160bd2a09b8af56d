// The audit of every pronunciation-table pair that respells a word: what eSpeak
// NG makes of the respelling on its own, what the row means, and whether the
// respelling lexicon has to step in.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tarnwell::test {

enum class AuditPlace {
  kPlain,       // the row puts the respelling in running text
  kEmphasised,  // the row puts it inside an emphasis element of its own
};

enum class AuditVerdict {
  kNeedsNoHelp,  // eSpeak NG reads the respelling as the row means it
  kCorrected,    // it misreads it; the lexicon gives it the intended phonemes
};

struct AuditedRespelling {
  std::string_view name;         // names the test case
  std::string_view pattern;      // the table pair, exactly as in the table
  std::string_view replacement;  //
  // What is spoken: the respelled words of the replacement, with a word of
  // the novel beside them where they would be read otherwise on their own.
  std::string_view spoken;
  AuditPlace place;
  // eSpeak NG's phonemes for `spoken` without our lexicon, as its trace
  // prints them (words separated by blanks).
  std::string_view today;
  // The phonemes the row means: normally eSpeak NG's reading of the words the
  // row replaces; for rows that exist to change the sound (dialect, a ship's
  // bow, a name), the sound they aim at. Blanks between words do not count.
  std::string_view intended;
  AuditVerdict verdict;
};

// Test output names the line.
inline void PrintTo(const AuditedRespelling& line, std::ostream* os) {
  *os << line.name;
}

// Every audited pair: listed rows first, in table order, then the book's rows.
std::span<const AuditedRespelling> RespellingAudit();

// The utterance that speaks a line's respelling as the row puts it: in the
// voice element, inside an emphasis element when the row emphasises it.
std::string SpokenMarkup(const AuditedRespelling& line);

// A phoneme string with the blanks and line breaks between words and clauses
// and eSpeak NG's pause phonemes ("_", "_:", "_!") removed: what is compared.
std::string NormalisedPhonemes(std::string_view phonemes);

}  // namespace tarnwell::test
