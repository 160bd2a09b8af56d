// The pause the reader keeps before each utterance: the boundary's gap, merged
// with the silence elements at the facing edges, scaled with the speed.
#include "speech/reading_pauses.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

using enum UtteranceBoundary;

// Wraps a sentence in a VOICE element, so the edge and pause tests see tags around the text as the
// code under test gets them.
std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

// A 500 ms silence element, the same 500 the timeline test expects for a "--".
const std::string kDash = R"(<silence msec="500"/>)";

// expected holds the silence in ms at the start and at the end. By the rows, silences in a row add
// up, while quotes and tags count as nothing spoken. Letters, digits and the escaped '<' text
// count as speech, and an inner silence is no edge.
struct EdgeCase {
  const char* name;
  std::string markup;
  EdgeSilences expected;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class EdgeSilencesTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeSilencesTest, FindsTheSilenceWithNothingSpokenBetweenItAndTheEdge) {
  EXPECT_EQ(EdgeSilencesOf(GetParam().markup), GetParam().expected);
}

const EdgeCase kEdgeCases[] = {
    {"NoSilence", Wrapped("The river rose."), {0, 0}},
    {"InnerSilenceIsNoEdge", Wrapped("Wait" + kDash + "now."), {0, 0}},
    {"DashBeforeTheClosingQuote", Wrapped("\"Wait" + kDash + "\""), {0, 500}},
    {"DashAfterTheOpeningQuote", Wrapped("\"" + kDash + "Yes,\" he said."), {500, 0}},
    {"AbbreviationPauseAtTheEnd", Wrapped("nine AM " + kDash), {0, 500}},
    {"SilencesInARowAddUp", Wrapped("a" + kDash + R"( <silence msec="300"/>.)"), {0, 800}},
    {"EmphasisIsNoSpeech", Wrapped("<emph>far" + kDash + "</emph>"), {0, 500}},
    {"BothEdges", Wrapped(kDash + "and then" + kDash), {500, 500}},
    {"NothingSpokenCountsOnceAtTheStart",
     Wrapped(kDash + "\"" + R"(<silence msec="300"/>)"),
     {800, 0}},
    // The book's own "<" is spoken text, however much it looks like markup.
    {"BookSilenceIsText", Wrapped(R"(&lt;silence msec="9000"/&gt;)"), {0, 0}},
    {"DigitIsSpoken", Wrapped(kDash + "9" + kDash), {500, 500}},
    {"Empty", "", {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Utterances, EdgeSilencesTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One utterance of a reading: the boundary before it and its markup.
struct Step {
  UtteranceBoundary boundary;
  std::string markup;
};

struct PausesCase {
  const char* name;
  std::vector<Step> reading;
  std::vector<int> expected;  // the pause before each step
};
void PrintTo(const PausesCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadingPausesTest : public ::testing::TestWithParam<PausesCase> {};

TEST_P(ReadingPausesTest, GivesEachUtteranceItsPause) {
  // One ReadingPauses is kept across all steps, because the pause before a step depends on how the
  // previous step ended; a fresh object per step would lose that.
  ReadingPauses pauses;
  std::vector<int> got;
  for (const Step& step : GetParam().reading)
    got.push_back(pauses.Before(step.boundary, step.markup));
  EXPECT_EQ(got, GetParam().expected);
}

// kEndsInDash ends with 500 ms and kStartsWithDash starts with 500 ms. kLongSilenceAtTheEnd ends
// with 3000 ms, which the LongerSilenceWins row shows is longer than the sentence gap.
const std::string kPlain = Wrapped("The river rose.");
const std::string kEndsInDash = Wrapped("\"Wait" + kDash + "\"");
const std::string kStartsWithDash = Wrapped(kDash + "and then it fell.");
const std::string kLongSilenceAtTheEnd = Wrapped(R"(Listen<silence msec="3000"/>)");

// A pause is the larger of the boundary gap and the facing silences, not their sum. For example, a
// 500 ms end followed by a sentence gives 500, so the sentence gap is at most 500. A kReadingStart
// step always gives 0.
const PausesCase kPausesCases[] = {
    {"EachBoundaryItsGap",
     {{kReadingStart, kPlain},
      {kDialogueTag, kPlain},
      {kSentence, kPlain},
      {kParagraph, kPlain},
      {kChapterHeading, kPlain}},
     {0, BoundaryGapMs(kDialogueTag), BoundaryGapMs(kSentence), BoundaryGapMs(kParagraph),
      BoundaryGapMs(kChapterHeading)}},
    // A dash at the end of one utterance and the gap after it never add up.
    {"DashAtTheEndMergesWithTheGap", {{kReadingStart, kEndsInDash}, {kSentence, kPlain}}, {0, 500}},
    {"DashAtTheEndOutlastsATagGap",
     {{kReadingStart, kEndsInDash}, {kDialogueTag, kPlain}},
     {0, 500}},
    {"DashAtTheStartMergesWithTheGap",
     {{kReadingStart, kPlain}, {kSentence, kStartsWithDash}},
     {0, 500}},
    {"LongerGapWins",
     {{kReadingStart, kEndsInDash}, {kParagraph, kStartsWithDash}},
     {0, BoundaryGapMs(kParagraph)}},
    {"LongerSilenceWins", {{kReadingStart, kLongSilenceAtTheEnd}, {kSentence, kPlain}}, {0, 3000}},
    // Only the utterance just before counts.
    {"AnEarlierDashIsForgotten",
     {{kReadingStart, kEndsInDash}, {kSentence, kPlain}, {kDialogueTag, kPlain}},
     {0, 500, BoundaryGapMs(kDialogueTag)}},
    // A reading starts at once, whatever its first utterance begins with.
    {"ReadingStartsAtOnce",
     {{kReadingStart, kEndsInDash}, {kReadingStart, kStartsWithDash}},
     {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Readings, ReadingPausesTest, ::testing::ValuesIn(kPausesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundaryGapTest, EachLargerBreakIsLonger) {
  const UtteranceBoundary ordered[] = {kReadingStart, kDialogueTag, kSentence, kParagraph,
                                       kChapterHeading};
  // Gaps must rise strictly in this order; i is printed so a failure names the pair.
  for (std::size_t i = 1; i < std::size(ordered); ++i) {
    EXPECT_LT(BoundaryGapMs(ordered[i - 1]), BoundaryGapMs(ordered[i])) << i;
  }
}

// ratePercent 100 is normal speed. expected is milliseconds × 100 / rate, rounded to nearest: 1700
// × 100 / 137 = 1240.9, which gives 1241. By the rows the rate is held to 50–300, so 1000 acts as
// 300 (167) and 0 as 50 (1000).
struct RateCase {
  const char* name;
  int milliseconds;
  int ratePercent;
  int expected;
};
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseAtRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(PauseAtRateTest, LastsOneOverTheRate) {
  EXPECT_EQ(PauseAtRate(GetParam().milliseconds, GetParam().ratePercent), GetParam().expected);
}

const RateCase kRateCases[] = {
    {"Normal", 500, 100, 500},
    {"Half", 500, 50, 1000},
    {"Double", 500, 200, 250},
    {"TripleRoundsToNearest", 500, 300, 167},
    {"NoPause", 0, 300, 0},
    {"OddRate", 1700, 137, 1241},
    {"AboveTheRangeIsTheFastest", 500, 1000, 167},
    {"BelowTheRangeIsTheSlowest", 500, 0, 1000},
};

INSTANTIATE_TEST_SUITE_P(Rates, PauseAtRateTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
