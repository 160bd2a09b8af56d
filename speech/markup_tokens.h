// Lenient tokenising of the reader's utterance markup. Only the reader's own
// elements are markup; everything else, however tag-like, stays book text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

enum class MarkupKind {
  kText,               // book text, code page 1252 bytes in `text`
  kVoiceOpen,          // voice element; the requested voice name in `text`
  kVoiceClose,         //
  kSilence,            // pause of `milliseconds`
  kEmphasisOpen,       //
  kEmphasisClose,      //
  kPartOfSpeechOpen,   // part-of-speech hint; the part ("noun", "verb") in `text`
  kPartOfSpeechClose,  //
};

struct MarkupToken {
  MarkupKind kind = MarkupKind::kText;
  std::string text;
  int milliseconds = 0;

  friend bool operator==(const MarkupToken&, const MarkupToken&) = default;
};

// Longest pause a silence element can ask for; longer requests are clamped so
// that a stray number cannot stall the reader.
inline constexpr int kMaxSilenceMilliseconds = 10000;

// Splits an utterance into book text and the reader's elements: VOICE with
// REQUIRED or OPTIONAL "Name=...", silence with msec, emph and partofsp with
// part. Tag and attribute names are matched without regard to case. A "<" that
// does not start one of these elements is text, so the concatenated text
// tokens plus the recognised tags always account for every input byte.
// Adjacent text is merged into one token. Never fails.
std::vector<MarkupToken> TokenizeMarkup(std::string_view markupCp1252);

}  // namespace tarnwell
