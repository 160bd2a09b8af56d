#include "speech/reading_time.h"

#include <algorithm>
#include <array>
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
  int all = 0;
  for (const MarkupToken& token : TokenizeMarkup(markupCp1252)) {
    if (token.kind == MarkupKind::kSilence) all += token.milliseconds;
  }
  const EdgeSilences edges = EdgeSilencesOf(markupCp1252);
  return all - edges.leadingMs - edges.trailingMs;
}

// Measured words a minute at the normal rate, the pauses this timeline counts
// left out. The Flite voices: `build/speech/bench/built_in_voices cmu_us_slt
// ...` (the "speech only" column). eSpeak NG's English voices, the book's own
// among them: the novel's chapters 2 to 6 spoken by `tarnwell-pipeline --wav`,
// their length less the pauses ReadingTimeline counts, over the words it
// counts (3998 words in 1107 s). Its variants speak at their base voice's pace.
struct MeasuredPace {
  std::string_view voicePrefix;
  double wordsPerMinute;
};
constexpr std::array kMeasuredPaces = {
    MeasuredPace{"cmu_us_slt", 190}, MeasuredPace{"cmu_us_rms", 176},
    MeasuredPace{"cmu_us_awb", 184}, MeasuredPace{"cmu_us_kal16", 187},
    MeasuredPace{"", 217},  // eSpeak NG's English voices
};

}  // namespace

int SpokenWords(std::string_view markupCp1252) {
  int words = 0;
  for (const MarkupToken& token : TokenizeMarkup(markupCp1252)) {
    if (token.kind != MarkupKind::kText) continue;
    bool inWord = false;
    for (const char c : token.text) {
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

double VoiceWordsPerMinute(std::string_view voiceId) {
  for (const MeasuredPace& pace : kMeasuredPaces) {
    if (voiceId.starts_with(pace.voicePrefix)) return pace.wordsPerMinute;
  }
  return kMeasuredPaces.back().wordsPerMinute;
}

double EstimatedSeconds(const ReadingAmount& amount, double wordsPerMinute, int ratePercent,
                        double correction) {
  const double rate = std::clamp(ratePercent, kMinRatePercent, kMaxRatePercent) / 100.0;
  const double normalPace = amount.words * 60.0 / wordsPerMinute + amount.silenceMs / 1000.0;
  return normalPace / rate * correction;
}

void PaceCorrection::Spoken(double estimatedSeconds, double measuredSeconds) {
  if (estimatedSeconds <= 0 || measuredSeconds < 0) return;
  estimated_ += estimatedSeconds;
  measured_ += measuredSeconds;
}

double PaceCorrection::Factor() const {
  // Below a few seconds of speech the start-up of the sound and one long word
  // weigh too much.
  constexpr double kEnoughSeconds = 5;
  if (estimated_ < kEnoughSeconds) return 1.0;
  return std::clamp(measured_ / estimated_, kLeast, kMost);
}

}  // namespace tarnwell
