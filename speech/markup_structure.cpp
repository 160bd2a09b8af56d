/*
 * Prepares tokenized utterance markup for each engine mapping. DecodedTokens turns the character
 * entities in text tokens into book characters. FindVoiceSpan picks the real voice element, and
 * PairTags uses that span to pair emphasis and part-of-speech tags. NeighbourCharacter and
 * HintedWordOf work on the same token vector by index, so spans and partner indices only hold for
 * the vector they were computed from.
 */
#include "speech/markup_structure.h"

#include "speech/character_entities.h"

namespace tarnwell {
namespace {

bool IsPartOfSpeechTag(MarkupKind kind) {
  return kind == MarkupKind::kPartOfSpeechOpen || kind == MarkupKind::kPartOfSpeechClose;
}
bool IsOpening(MarkupKind kind) {
  return kind == MarkupKind::kEmphasisOpen || kind == MarkupKind::kPartOfSpeechOpen;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

bool IsEmphasisTag(MarkupKind kind) {
  return kind == MarkupKind::kEmphasisOpen || kind == MarkupKind::kEmphasisClose;
}

std::vector<MarkupToken> DecodedTokens(std::string_view markupCp1252) {
  std::vector<MarkupToken> tokens = TokenizeMarkup(markupCp1252);
  for (MarkupToken& token : tokens) {
    if (token.kind == MarkupKind::kText) token.text = DecodeCharacterEntities(token.text);
  }
  return tokens;
}

VoiceSpan FindVoiceSpan(const std::vector<MarkupToken>& tokens) {
  VoiceSpan span;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // open keeps the first voice opening, while close is overwritten by every later closing and so
    // ends as the last one after open. For example, open(0), open(3), close(5), close(8) give open
    // 0 and close 8; a closing before any opening is ignored.
    if (tokens[i].kind == MarkupKind::kVoiceOpen && span.open == kNoToken) span.open = i;
    if (tokens[i].kind == MarkupKind::kVoiceClose && span.open != kNoToken) span.close = i;
  }
  return span;
}

std::vector<std::size_t> PairTags(const std::vector<MarkupToken>& tokens, const VoiceSpan& voice) {
  std::vector<std::size_t> partner(tokens.size(), kNoToken);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Closing tags are reached only as the partner of an opening found earlier, so unmatched
    // closings stay kNoToken.
    if (!IsOpening(tokens[i].kind)) continue;
    const bool emphasis = IsEmphasisTag(tokens[i].kind);
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
      const MarkupKind kind = tokens[j].kind;
      if (emphasis ? !IsEmphasisTag(kind) : !IsPartOfSpeechTag(kind)) continue;
      // Only the next tag of the same family is looked at. If it is another opening, or a closing
      // across the voice boundary, the break leaves i unpaired, so pairs never cross. For example,
      // emph-open(1), emph-open(2), emph-close(3) pairs 2 with 3 and leaves 1 unpaired.
      if (!IsOpening(kind) && voice.Encloses(i) == voice.Encloses(j)) {
        partner[i] = j;
        partner[j] = i;
      }
      break;
    }
  }
  return partner;
}

char NeighbourCharacter(const std::vector<MarkupToken>& tokens, std::size_t index, int step) {
  // This is unsigned arithmetic. With step -1 at index 0 the counter wraps past tokens.size(), the
  // bound check fails and '\0' is returned.
  for (std::size_t i = index + step; i < tokens.size(); i += step) {
    const MarkupToken& token = tokens[i];
    if (token.kind == MarkupKind::kText) {
      // An empty text token ends the search rather than looking past it.
      if (token.text.empty()) return '\0';
      return step < 0 ? token.text.back() : token.text.front();
    }
    if (!IsEmphasisTag(token.kind)) return '\0';
  }
  return '\0';
}

std::optional<HintedWord> HintedWordOf(const MarkupToken& hint, const MarkupToken& content) {
  const std::optional<PartOfSpeech> part = ParsePartOfSpeech(hint.text);
  if (!part || content.kind != MarkupKind::kText) return std::nullopt;
  // word views into content.text, so the returned HintedWord is only valid while `content` lives
  // and is unchanged.
  std::string_view word = content.text;
  while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
  // A hint around nothing but blanks names no word.
  if (word.empty()) return std::nullopt;
  return HintedWord{word, *part};
}

}  // namespace tarnwell
