/*
 * Decides which kind of break comes before each utterance of a reading. ClassifyBoundary compares
 * a sentence with the one spoken before it, using IsHeading and the quote test; BoundaryTracker
 * feeds it one sentence after another and keeps its own copy of the last sentence and its
 * paragraph flags between calls. Sentences arrive wrapped in voice tags, and the tags are stripped
 * before any test.
 */
#include "reading/utterance_boundary.h"

#include <algorithm>

#include "reading/code_page_1252.h"
#include "reading/tarnwell_const.h"

namespace tarnwell {
namespace {

// The byte is first mapped to a code point, so the ranges below test code points rather than code
// page 1252 bytes.
bool IsLowerCaseLetter(char c) {
  const char32_t code = Cp1252ToCodePoint(static_cast<unsigned char>(c));
  return (code >= U'a' && code <= U'z') || (code >= 0xDF && code <= 0xFF && code != 0xF7) ||
         code == U'\u0161' || code == U'\u0153' || code == U'\u017E';
}

bool IsUpperCaseLetter(char c) {
  const char32_t code = Cp1252ToCodePoint(static_cast<unsigned char>(c));
  return (code >= U'A' && code <= U'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7) ||
         code == U'\u0160' || code == U'\u0152' || code == U'\u017D' || code == U'\u0178';
}

// The quote closes on a comma, an exclamation or a question: the words after
// it belong to the same sentence of speech.
bool EndsQuoteThatGoesOn(std::string_view sentence) {
  // Only a comma, exclamation or question directly before the closing quote counts; a full stop or
  // dash before it does not.
  return sentence.ends_with(",\"") || sentence.ends_with("!\"") || sentence.ends_with("?\"");
}

bool ContinuesQuote(const SentenceInParagraph& previous, const SentenceInParagraph& current) {
  // The emptiness check comes first, because front() on an empty view is undefined.
  return EndsQuoteThatGoesOn(previous.sentence) && !current.sentence.empty() &&
         IsLowerCaseLetter(current.sentence.front());
}

std::string_view Unwrapped(std::string_view wrapped) {
  // Prefix and suffix are removed independently, each only when present.
  if (wrapped.starts_with(kOpeningVoiceTag)) wrapped.remove_prefix(kOpeningVoiceTag.size());
  if (wrapped.ends_with(kClosingVoiceTag)) wrapped.remove_suffix(kClosingVoiceTag.size());
  return wrapped;
}

}  // namespace

bool IsHeading(const SentenceInParagraph& sentence) {
  const std::string_view text = sentence.sentence;
  // Only a one-sentence paragraph can be a heading: it needs an upper-case letter and no
  // lower-case letter or double quote, so "P R E F A C E" passes and "* * *" or a shout in quotes
  // does not.
  return sentence.startsParagraph && sentence.endsParagraph &&
         std::any_of(text.begin(), text.end(), IsUpperCaseLetter) &&
         std::none_of(text.begin(), text.end(), IsLowerCaseLetter) &&
         text.find('"') == std::string_view::npos;
}

UtteranceBoundary ClassifyBoundary(const std::optional<SentenceInParagraph>& previous,
                                   const SentenceInParagraph& current) {
  // The order of tests decides ties: a heading on either side beats a paragraph start, and a
  // paragraph start beats a dialogue tag.
  if (!previous) return UtteranceBoundary::kReadingStart;
  if (IsHeading(current) || IsHeading(*previous)) return UtteranceBoundary::kChapterHeading;
  if (current.startsParagraph) return UtteranceBoundary::kParagraph;
  if (ContinuesQuote(*previous, current)) return UtteranceBoundary::kDialogueTag;
  return UtteranceBoundary::kSentence;
}

UtteranceBoundary BoundaryTracker::Next(std::string_view wrappedSentence, bool startsParagraph,
                                        bool endsParagraph) {
  // The voice tags are stripped before the sentence is classified or stored, so only the words are
  // compared.
  const SentenceInParagraph current{Unwrapped(wrappedSentence), startsParagraph, endsParagraph};
  std::optional<SentenceInParagraph> previous;
  if (previousSentence_) {
    previous =
        SentenceInParagraph{*previousSentence_, previousStartsParagraph_, previousEndsParagraph_};
  }
  const UtteranceBoundary boundary = ClassifyBoundary(previous, current);
  // The sentence is stored as an owned copy, so the next call does not rely on the caller's
  // buffer. It is stored only after classifying, since the call must compare with the sentence
  // before.
  previousSentence_ = std::string(current.sentence);
  previousStartsParagraph_ = startsParagraph;
  previousEndsParagraph_ = endsParagraph;
  return boundary;
}

}  // namespace tarnwell
