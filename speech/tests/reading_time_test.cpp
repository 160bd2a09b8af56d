/*
 * Tests how long a reading takes. SpokenWords counts the book's words in an utterance's markup.
 * EstimatedSeconds turns words and pause milliseconds into seconds, given a voice's words per
 * minute, its speed and a correction factor. ReadingTimeline records, for each utterance, its text
 * position, word count, pause before it and inner silence, and AmountBetween sums a range of that
 * timeline. PaceCorrection learns the factor from estimated against heard seconds, and the last
 * tests check that it waits, moves in small steps and keeps within its bounds.
 */
#include "speech/reading_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "speech/reading_pauses.h"

namespace tarnwell {
namespace {

// Same VOICE wrapper as the pause tests, so there are tags for SpokenWords to pass over.
std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

// By the rows, markup is no words, and an apostrophe inside a word keeps it one word. Numbers
// count as words, and bytes above ASCII count as letters.
struct WordsCase {
  const char* name;
  std::string markup;
  int words;
};

const WordsCase kWordsCases[] = {
    {"Plain", Wrapped("The ferry crossed."), 3},
    {"ApostrophesInsideWords", Wrapped("Don't touch O'Brien's boat."), 4},
    {"Digits", Wrapped("At 9 AM the 12 men left."), 7},
    {"MarkupIsNoWords", Wrapped(R"(<emph>NEVER</emph><silence msec="500"/>he said)"), 3},
    {"PunctuationAlone", Wrapped("-- ... !"), 0},
    {"LettersAboveAscii", Wrapped("caf\xe9 na\xefve"), 2},
    {"Empty", "", 0},
};

class SpokenWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SpokenWordsTest, CountsTheWordsOfTheBookText) {
  EXPECT_EQ(SpokenWords(GetParam().markup), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Utterances, SpokenWordsTest, ::testing::ValuesIn(kWordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EstimateCase {
  const char* name;
  ReadingAmount amount;
  double wordsPerMinute;
  int ratePercent;
  double correction;
  double seconds;
};

// Seconds are words / (wordsPerMinute × rate/100) × 60, plus the pauses scaled the same way, times
// the correction. TwiceAsFast: 196 words at 392 per minute is 30 s, plus 1.5 s halved to 0.75,
// giving 30.75. A rate of 1000 acts as 300: 300 words at 300 per minute is 60 s.
const EstimateCase kEstimateCases[] = {
    {"AMinuteOfWords", {196, 0}, 196, 100, 1.0, 60},
    {"PausesAddTheirTime", {196, 1500}, 196, 100, 1.0, 61.5},
    {"TwiceAsFast", {196, 1500}, 196, 200, 1.0, 30.75},
    {"HalfAsFast", {98, 0}, 196, 50, 1.0, 60},
    {"AFasterVoice", {200, 0}, 400, 100, 1.0, 30},
    {"CorrectedByWhatWasHeard", {196, 0}, 196, 100, 1.25, 75},
    {"ARateBeyondTheRangeIsItsEnd", {300, 0}, 100, 1000, 1.0, 60},
    {"Nothing", {0, 0}, 196, 100, 1.0, 0},
};

class EstimateTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateTest, TakesWordsAndPausesAtTheRate) {
  const EstimateCase& c = GetParam();
  // EXPECT_DOUBLE_EQ allows only a few units in the last place, so each row must come out exact
  // apart from rounding.
  EXPECT_DOUBLE_EQ(EstimatedSeconds(c.amount, c.wordsPerMinute, c.ratePercent, c.correction),
                   c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Amounts, EstimateTest, ::testing::ValuesIn(kEstimateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The timeline of a short text: each sentence where it starts, its words, the
// pause the reading keeps before it, and a dash inside one.
TEST(ReadingTimelineTest, HoldsEachUtterancesPlaceWordsAndSilence) {
  // Three utterances: two sentences in the first paragraph and one after a blank line. The second
  // therefore takes the sentence gap and the third the paragraph gap, and the "--" gives the
  // second its 500 ms of inner silence.
  const std::string text =
      "The ferry crossed. It came back--slowly.\r\n"
      "\r\n"
      "Then night fell.\r\n";
  const std::vector<TimedPlace> timeline = ReadingTimeline(text);
  ASSERT_EQ(timeline.size(), 3u);
  // The first utterance starts at 0 with 3 words and no pause, since a reading begins at once.
  EXPECT_EQ(timeline[0], (TimedPlace{0, 3, 0, 0}));
  EXPECT_EQ(timeline[1].position, text.find("It came"));
  EXPECT_EQ(timeline[1].words, 4);
  EXPECT_EQ(timeline[1].pauseMs, BoundaryGapMs(UtteranceBoundary::kSentence));
  EXPECT_EQ(timeline[1].innerSilenceMs, 500);
  EXPECT_EQ(timeline[2],
            (TimedPlace{text.find("Then"), 3, BoundaryGapMs(UtteranceBoundary::kParagraph), 0}));
}

TEST(ReadingTimelineTest, AmountBetweenTakesTheUtterancesStartingInTheRange) {
  // An utterance counts when its position lies in [begin, end), adding its words and both its
  // pause and its inner silence. So 0..30 gives 3+4 words and 0+490+500 = 990 ms, while 5..31
  // gives 4+3 words and 490+500+1020 = 2010 ms.
  const std::vector<TimedPlace> timeline = {{0, 3, 0, 0}, {10, 4, 490, 500}, {30, 3, 1020, 0}};
  EXPECT_EQ(AmountBetween(timeline, 0, 30), (ReadingAmount{7, 990}));
  EXPECT_EQ(AmountBetween(timeline, 5, 31), (ReadingAmount{7, 2010}));
  EXPECT_EQ(AmountBetween(timeline, 10, 10), (ReadingAmount{}));
  EXPECT_EQ(AmountBetween(timeline, 31, SIZE_MAX), (ReadingAmount{}));
  EXPECT_EQ(AmountBetween({}, 0, SIZE_MAX), (ReadingAmount{}));
}

TEST(PaceCorrectionTest, LearnsFromWhatWasHeardWithinBounds) {
  PaceCorrection pace;
  EXPECT_EQ(pace.Factor(), 1.0);
  // Sixty estimated seconds are not enough to move the factor, and a zero estimate is ignored.
  // 10000 estimated against 15000 heard then gives about 1.5.
  pace.Spoken(60, 90);
  EXPECT_EQ(pace.Factor(), 1.0) << "the first minute is too little to judge by";
  pace.Spoken(0, 100);  // an estimate of nothing tells nothing
  EXPECT_EQ(pace.Factor(), 1.0);
  pace.Spoken(10000, 15000);
  EXPECT_NEAR(pace.Factor(), 1.5, 0.02);
  // An extreme ratio is clamped to kMost, which this check shows lies above 1.9.
  pace.Spoken(100000, 1000000);
  EXPECT_LE(pace.Factor(), PaceCorrection::kMost);
  EXPECT_GT(pace.Factor(), 1.9);
  // Reset forgets all history, and the same clamping holds at the low end with kLeast, which lies
  // below 0.6.
  pace.Reset();
  EXPECT_EQ(pace.Factor(), 1.0);
  pace.Spoken(60, 60);
  pace.Spoken(100000, 1);
  EXPECT_GE(pace.Factor(), PaceCorrection::kLeast);
  EXPECT_LT(pace.Factor(), 0.6);
}

// An hour of five-second sentences, each heard in `measured(i)` times its
// estimate: the correction must wait out the first minute, move by small
// steps without swinging back, and come close to the voice's true pace.
struct PaceCase {
  const char* name;
  // Heard seconds over estimated seconds for sentence i. It is a plain function pointer, so the
  // captureless lambdas in the instantiation convert to it.
  double (*measured)(int sentence);
  double truePace;  // what the hour as a whole says, within the bounds
  bool steady;      // every sentence says the same: the factor moves one way
};

void PrintTo(const PaceCase& c, std::ostream* out) {
  *out << c.name;
}

class PaceSamplesTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceSamplesTest, NoSwingEarlyAndASmoothApproach) {
  const PaceCase& c = GetParam();
  constexpr double kSentenceSeconds = 5;
  constexpr int kSentences = 720;
  PaceCorrection pace;
  double heard = 0;
  double previous = 1.0;
  double direction = 0;
  double highest = 1.0;
  double lowest = 1.0;
  // Each step feeds 5 estimated seconds; heard adds up the estimate, so every step up to
  // kEnoughSeconds of it must leave the factor at exactly 1.
  for (int i = 0; i < kSentences; ++i) {
    pace.Spoken(kSentenceSeconds, kSentenceSeconds * c.measured(i));
    heard += kSentenceSeconds;
    const double factor = pace.Factor();
    if (heard <= PaceCorrection::kEnoughSeconds) {
      ASSERT_EQ(factor, 1.0) << "sentence " << i << ": corrected within the first minute";
    }
    // No step may move the factor by more than 0.02.
    ASSERT_LE(std::abs(factor - previous), 0.02) << "sentence " << i << ": a jump";
    // For steady cases, direction keeps the sign of the last move, and a move of the opposite sign
    // fails.
    if (c.steady && factor != previous) {
      const double step = factor > previous ? 1 : -1;
      ASSERT_NE(step, -direction) << "sentence " << i << ": swung back";
      direction = step;
    }
    highest = std::max(highest, factor);
    lowest = std::min(lowest, factor);
    previous = factor;
  }
  // The end factor must lie within a tenth of its distance from 1 to the clamped true pace, plus
  // 0.005. For 1.3 that is 0.1 × 0.3 + 0.005 = 0.035.
  const double target = std::clamp(c.truePace, PaceCorrection::kLeast, PaceCorrection::kMost);
  EXPECT_NEAR(pace.Factor(), target, 0.1 * std::abs(target - 1.0) + 0.005);
  // Never past the true pace, nor the other way from 1.
  EXPECT_LE(highest, std::max(target, 1.0) + 0.005);
  EXPECT_GE(lowest, std::min(target, 1.0) - 0.005);
}

// UnevenSentences alternates 0.7 and 1.4, averaging 1.05. ASlowStart is slow only for its first 4
// sentences, 20 estimated seconds, and is not steady, so it may rise and fall back.
INSTANTIATE_TEST_SUITE_P(
    Voices, PaceSamplesTest,
    ::testing::Values(PaceCase{"AsEstimated", [](int) { return 1.0; }, 1.0, true},
                      PaceCase{"ASlowerVoice", [](int) { return 1.3; }, 1.3, true},
                      PaceCase{"AFasterVoice", [](int) { return 0.8; }, 0.8, true},
                      PaceCase{"FarTooSlowIsBounded", [](int) { return 3.0; }, 3.0, true},
                      // The sound's start-up makes the first sentences slow; the voice
                      // itself is as estimated.
                      PaceCase{"ASlowStart", [](int i) { return i < 4 ? 3.0 : 1.0; }, 1.0, false},
                      PaceCase{"UnevenSentences", [](int i) { return i % 2 == 0 ? 0.7 : 1.4; },
                               1.05, false}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwell
