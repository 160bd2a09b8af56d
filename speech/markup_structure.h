// How the reader's utterance markup is read by every mapping to an engine:
// which voice element is the real one, which tags pair up, and the book
// characters around a stretch of text. Pure functions.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "speech/homograph_lexicon.h"
#include "speech/markup_tokens.h"

namespace tarnwell {

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

// The markup's tokens with the character entities of its text decoded, so
// that everything after sees the book's own characters. Never fails.
std::vector<MarkupToken> DecodedTokens(std::string_view markupCp1252);

// The region enclosed by the voice element: the pipeline wraps each whole
// sentence, so the first opening tag and the last closing tag are the real
// ones and any voice tag between them came from the book.
struct VoiceSpan {
  std::size_t open = kNoToken;
  std::size_t close = kNoToken;

  bool Encloses(std::size_t index) const {
    return open != kNoToken && index > open && (close == kNoToken || index < close);
  }
};

VoiceSpan FindVoiceSpan(const std::vector<MarkupToken>& tokens);

// Pairs each opening emph or partofsp tag with the next tag of its kind when
// that is a closing one on the same side of the voice element; the output is
// then always well nested. partner[i] is the index of i's partner or kNoToken.
std::vector<std::size_t> PairTags(const std::vector<MarkupToken>& tokens, const VoiceSpan& voice);

// The book character next to text token `index` on the side `step` (-1 or +1),
// across emphasis tags, which may stand inside a word; '\0' when another
// element or the end of the utterance lies between.
char NeighbourCharacter(const std::vector<MarkupToken>& tokens, std::size_t index, int step);

// A part-of-speech hint around one word: the word without the blanks around
// it, and the part. nullopt when the hint names no part we know or does not
// hold a single text token.
struct HintedWord {
  std::string_view word;
  PartOfSpeech part;
};
std::optional<HintedWord> HintedWordOf(const MarkupToken& hint, const MarkupToken& content);

bool IsEmphasisTag(MarkupKind kind);

}  // namespace tarnwell
