#include "speech/reading_pauses.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "reading/view_reading.h"
#include "speech/character_entities.h"
#include "speech/listener_choices.h"
#include "speech/markup_tokens.h"
#include "speech/spoken_text.h"

namespace tarnwell {
namespace {

// Silence elements in a row from one edge, up to the first spoken text.
// Returns nullopt when nothing is spoken at all.
template <typename Iterator>
std::optional<int> SilenceUpToSpeech(Iterator begin, Iterator end) {
  int milliseconds = 0;
  for (Iterator token = begin; token != end; ++token) {
    if (token->kind == MarkupKind::kSilence) milliseconds += token->milliseconds;
    if (token->kind == MarkupKind::kText && IsSpokenText(DecodeCharacterEntities(token->text))) {
      return milliseconds;
    }
  }
  return std::nullopt;
}

}  // namespace

int BoundaryGapMs(UtteranceBoundary boundary) {
  // Measured from the last sound of one utterance to the first of the next,
  // these give about 0.2 s, 0.5 s, 1 s and 1.75 s at the normal pace: what
  // narrators leave after a quote before its tag, between sentences, between
  // paragraphs and around a heading.
  switch (boundary) {
    case UtteranceBoundary::kReadingStart:
      return 0;
    case UtteranceBoundary::kDialogueTag:
      return 170;
    case UtteranceBoundary::kSentence:
      return 490;
    case UtteranceBoundary::kParagraph:
      return 1020;
    case UtteranceBoundary::kChapterHeading:
      return 1700;
  }
  return 0;
}

EdgeSilences EdgeSilencesOf(std::string_view markupCp1252) {
  const std::vector<MarkupToken> tokens = TokenizeMarkup(markupCp1252);
  const std::optional<int> leading = SilenceUpToSpeech(tokens.begin(), tokens.end());
  if (!leading) {
    int all = 0;
    for (const MarkupToken& token : tokens) {
      if (token.kind == MarkupKind::kSilence) all += token.milliseconds;
    }
    return {all, 0};
  }
  return {*leading, SilenceUpToSpeech(tokens.rbegin(), tokens.rend()).value_or(0)};
}

int ReadingPauses::Before(UtteranceBoundary boundary, std::string_view markupCp1252) {
  const EdgeSilences edges = EdgeSilencesOf(markupCp1252);
  const int previousTrailing = std::exchange(previousTrailingMs_, edges.trailingMs);
  if (boundary == UtteranceBoundary::kReadingStart) return 0;
  return std::max({BoundaryGapMs(boundary), previousTrailing, edges.leadingMs});
}

int PauseAtRate(int milliseconds, int ratePercent) {
  const int rate = std::clamp(ratePercent, kMinRatePercent, kMaxRatePercent);
  return static_cast<int>((static_cast<long long>(milliseconds) * 100 + rate / 2) / rate);
}

std::vector<TimedUtterance> TimedReading(std::string_view plainText,
                                         const PronunciationTable& table) {
  std::vector<TimedUtterance> timed;
  ReadingPauses pauses;
  ReadViewText(plainText, table, [&](const Utterance& utterance) {
    timed.push_back({utterance.markup, pauses.Before(utterance.boundary, utterance.markup)});
  });
  return timed;
}

}  // namespace tarnwell
