/*
 * Turns a view's plain text into a timeline of utterances, each with where it starts, its word
 * count, the pause before it and its inner silence, then sums stretches of that timeline and turns
 * them into seconds. ReadingTimeline feeds ReadingPauses in reading order, since each pause
 * depends on the trailing silence of the utterance before. AmountBetween searches the timeline
 * with lower_bound, so it needs positions in ascending order. PaceCorrection adds up estimates
 * against measurements once a warm-up has passed, and moves its factor from 1 towards their ratio
 * as trust grows.
 */
#include "speech/reading_time.h"

#include <algorithm>
#include <string>

#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "speech/listener_choices.h"
#include "speech/markup_tokens.h"
#include "speech/reading_pauses.h"

namespace tarnwell {
namespace {

bool IsWordCharacter(unsigned char c) {
  // Letters of code page 1252 above ASCII (é, ß, ...) count as letters.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
         c >= 0xC0;
}

// Silence elements between the first and the last sound of an utterance; those
// at its edges belong to the pause before it or after it.
int InnerSilenceMs(std::string_view markupCp1252) {
  // Edge silences are subtracted because the pauses before and after already count them. An
  // utterance that speaks nothing has all its silence leading, so the result is zero.
  int all = 0;
  for (const MarkupToken& token : TokenizeMarkup(markupCp1252)) {
    if (token.kind == MarkupKind::kSilence) all += token.milliseconds;
  }
  const EdgeSilences edges = EdgeSilencesOf(markupCp1252);
  return all - edges.leadingMs - edges.trailingMs;
}

}  // namespace

int SpokenWords(std::string_view markupCp1252) {
  int words = 0;
  for (const MarkupToken& token : TokenizeMarkup(markupCp1252)) {
    if (token.kind != MarkupKind::kText) continue;
    bool inWord = false;
    for (const char c : token.text) {
      // A word starts at each word character that follows a non-word one, so "don't stop" gives 2.
      const bool word = IsWordCharacter(static_cast<unsigned char>(c));
      if (word && !inWord) ++words;
      inWord = word;
    }
  }
  return words;
}

std::vector<TimedPlace> ReadingTimeline(std::string_view plainText) {
  std::vector<TimedPlace> timeline;
  ReadingPauses pauses;
  ReadViewText(plainText, FullPronunciationTable(), [&](const Utterance& utterance) {
    const int before = pauses.Before(utterance.boundary, utterance.markup);
    timeline.push_back({utterance.place.begin, SpokenWords(utterance.markup), before,
                        InnerSilenceMs(utterance.markup)});
  });
  return timeline;
}

ReadingAmount AmountBetween(const std::vector<TimedPlace>& timeline, std::size_t from,
                            std::size_t to) {
  const auto byPosition = [](const TimedPlace& place, std::size_t position) {
    return place.position < position;
  };
  ReadingAmount amount;
  for (auto it = std::lower_bound(timeline.begin(), timeline.end(), from, byPosition);
       it != timeline.end() && it->position < to; ++it) {
    amount.words += it->words;
    amount.silenceMs += it->pauseMs + it->innerSilenceMs;
  }
  return amount;
}

double EstimatedSeconds(const ReadingAmount& amount, double wordsPerMinute, int ratePercent,
                        double correction) {
  const double rate = std::clamp(ratePercent, kMinRatePercent, kMaxRatePercent) / 100.0;
  // For example, 150 words at 150 wpm with 6000 ms of silence is 66 s at the normal pace, and 33 s
  // at 200 % before correction.
  const double normalPace = amount.words * 60.0 / wordsPerMinute + amount.silenceMs / 1000.0;
  return normalPace / rate * correction;
}

void PaceCorrection::Spoken(double estimatedSeconds, double measuredSeconds) {
  if (estimatedSeconds <= 0 || measuredSeconds < 0) return;
  // The sentence that brings the warm-up up to kEnoughSeconds still counts only as warm-up.
  if (warmUp_ < kEnoughSeconds) {
    warmUp_ += estimatedSeconds;
    return;
  }
  estimated_ += estimatedSeconds;
  measured_ += measuredSeconds;
}

double PaceCorrection::Factor() const {
  if (estimated_ <= 0) return 1.0;
  const double ratio = std::clamp(measured_ / estimated_, kLeast, kMost);
  // Nought when learning starts, so the factor leaves 1 without a step, and
  // nearing 1 as more is heard.
  const double trust = estimated_ / (estimated_ + kHalfTrustSeconds);
  return 1.0 + trust * (ratio - 1.0);
}

}  // namespace tarnwell
