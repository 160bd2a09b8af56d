#include "speech/reading_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/reading_pauses.h"

namespace tarnwell {
namespace {

std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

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
  EXPECT_DOUBLE_EQ(EstimatedSeconds(c.amount, c.wordsPerMinute, c.ratePercent, c.correction),
                   c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Amounts, EstimateTest, ::testing::ValuesIn(kEstimateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The timeline of a short text: each sentence where it starts, its words, the
// pause the reading keeps before it, and a dash inside one.
TEST(ReadingTimelineTest, HoldsEachUtterancesPlaceWordsAndSilence) {
  const std::string text =
      "The ferry crossed. It came back--slowly.\r\n"
      "\r\n"
      "Then night fell.\r\n";
  const std::vector<TimedPlace> timeline = ReadingTimeline(text);
  ASSERT_EQ(timeline.size(), 3u);
  EXPECT_EQ(timeline[0], (TimedPlace{0, 3, 0, 0}));
  EXPECT_EQ(timeline[1].position, text.find("It came"));
  EXPECT_EQ(timeline[1].words, 4);
  EXPECT_EQ(timeline[1].pauseMs, BoundaryGapMs(UtteranceBoundary::kSentence));
  EXPECT_EQ(timeline[1].innerSilenceMs, 500);
  EXPECT_EQ(timeline[2],
            (TimedPlace{text.find("Then"), 3, BoundaryGapMs(UtteranceBoundary::kParagraph), 0}));
}

TEST(ReadingTimelineTest, AmountBetweenTakesTheUtterancesStartingInTheRange) {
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
  pace.Spoken(2, 3);
  EXPECT_EQ(pace.Factor(), 1.0) << "two seconds are too few to judge by";
  pace.Spoken(4, 6);
  EXPECT_DOUBLE_EQ(pace.Factor(), 1.5);
  pace.Spoken(0, 100);  // an estimate of nothing tells nothing
  EXPECT_DOUBLE_EQ(pace.Factor(), 1.5);
  pace.Spoken(6, 60);
  EXPECT_EQ(pace.Factor(), PaceCorrection::kMost);
  pace.Reset();
  EXPECT_EQ(pace.Factor(), 1.0);
  pace.Spoken(10, 1);
  EXPECT_EQ(pace.Factor(), PaceCorrection::kLeast);
}

}  // namespace
}  // namespace tarnwell
