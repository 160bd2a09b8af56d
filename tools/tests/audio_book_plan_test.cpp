#include "audio_book_plan.h"

#include <gtest/gtest.h>

#include "audio_book_files.h"
#include "voice_wrap.h"

namespace tarnwell {
namespace {

TEST(PlanAudioBook, CutsAtEveryHeadingAndEndsAfterTheClosingWords) {
  const std::string view =
      "The Voyage of Jasper Tarnwell\r\n\r\nP R E F A C E\r\n\r\nA preface. Of two.\r\n\r\n"
      "CHAPTER I\r\n\r\nOne.\r\n\r\nCHAPTER II\r\n\r\n"
      "And the river carried him home at last. Never spoken.\r\n\r\nNor this.\r\n";
  const AudioBookPlan plan = PlanAudioBook(view);
  EXPECT_TRUE(plan.endsOnClosingWords);
  ASSERT_EQ(plan.chapters.size(), 3u);
  const std::vector<std::pair<std::int32_t, std::string>> expected = {
      {0, "Preface"}, {1, "Chapter I"}, {2, "Chapter II"}};
  const std::vector<std::size_t> sentences = {4, 2, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.chapters[i].number, expected[i].first);
    EXPECT_EQ(plan.chapters[i].name, expected[i].second);
    EXPECT_EQ(plan.chapters[i].utterances.size(), sentences[i]) << expected[i].second;
  }
  EXPECT_EQ(plan.chapters[1].utterances[0].markup, WrapSentenceInVoice("Chapter One"));
  EXPECT_EQ(plan.chapters[2].utterances.back().markup,
            WrapSentenceInVoice("And the river carried him home at last."));
  // The work counts rise by each utterance's length.
  const PlannedChapter& first = plan.chapters[0];
  ASSERT_EQ(first.doneWeight.size(), first.utterances.size());
  EXPECT_EQ(first.doneWeight[0], first.utterances[0].markup.size());
  EXPECT_EQ(first.Weight(), first.doneWeight[0] + first.utterances[1].markup.size() +
                                first.utterances[2].markup.size() +
                                first.utterances[3].markup.size());
}

// The pauses are a reading's, but the one before a chapter's heading ends the
// chapter before: each chapter file and chapter mark starts with speech.
TEST(PlanAudioBook, KeepsTheReadingsPausesAndStartsEachChapterWithItsHeading) {
  const AudioBookPlan plan = PlanAudioBook(
      "The Voyage\r\n\r\nP R E F A C E\r\n\r\nA preface. Of two.\r\n\r\n"
      "CHAPTER I\r\n\r\nOne.\r\nTwo.\r\n");
  ASSERT_EQ(plan.chapters.size(), 2u);
  const int heading = BoundaryGapMs(UtteranceBoundary::kChapterHeading);
  const auto pauses = [](const PlannedChapter& chapter) {
    std::vector<int> before;
    for (const TimedUtterance& utterance : chapter.utterances) {
      before.push_back(utterance.pauseBeforeMs);
    }
    return before;
  };
  EXPECT_EQ(pauses(plan.chapters[0]),
            (std::vector<int>{0, heading, heading, BoundaryGapMs(UtteranceBoundary::kSentence)}));
  EXPECT_EQ(plan.chapters[0].pauseAfterMs, heading);
  EXPECT_EQ(pauses(plan.chapters[1]),
            (std::vector<int>{0, heading, BoundaryGapMs(UtteranceBoundary::kParagraph)}));
  EXPECT_EQ(plan.chapters[1].pauseAfterMs, 0);
}

TEST(PlanAudioBook, ATextWithoutPrefaceStartsWithItsFirstChapter) {
  const AudioBookPlan plan = PlanAudioBook("CHAPTER IX\r\n\r\nNine.\r\n");
  EXPECT_FALSE(plan.endsOnClosingWords);
  ASSERT_EQ(plan.chapters.size(), 1u);
  EXPECT_EQ(plan.chapters[0].name, "Chapter IX");
  EXPECT_TRUE(PlanAudioBook("").chapters.empty());
}

TEST(RomanNumeral, WritesTheChapterNumbers) {
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {1, "I"},     {4, "IV"},    {9, "IX"},         {14, "XIV"}, {40, "XL"},
      {42, "XLII"}, {99, "XCIX"}, {1994, "MCMXCIV"}, {0, "0"},    {4000, "4000"}};
  for (const auto& [number, roman] : cases) EXPECT_EQ(RomanNumeral(number), roman) << number;
}

TEST(ChapterMarkTime, IsHoursMinutesSecondsAndMilliseconds) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "00:00:00.000"},
      {819840, "00:00:17.080"},  // 17.08 s at 48 kHz
      {47, "00:00:00.001"},      // rounded to the nearest millisecond
      {48000ull * 3723 + 480, "01:02:03.010"},
      {48000ull * 3600 * 100, "100:00:00.000"}};
  for (const auto& [samples, text] : cases) EXPECT_EQ(ChapterMarkTime(samples), text) << samples;
}

TEST(AudioBookFiles, NameTheFilesAndTagsAsPlayersRead) {
  EXPECT_EQ(ChapterFileName(0, "Preface"), "00 Preface.opus");
  EXPECT_EQ(ChapterFileName(42, "Chapter XLII"), "42 Chapter XLII.opus");
  const StreamComments comments = AudioBookComments({"Preface", "Chapter I"}, {0, 819840});
  const StreamComments expected = {{"TITLE", "The Voyage of Jasper Tarnwell"},
                                   {"ARTIST", "Amos Pellinger"},
                                   {"ALBUM", "The Voyage of Jasper Tarnwell"},
                                   {"GENRE", "Audiobook"},
                                   {"CHAPTER000", "00:00:00.000"},
                                   {"CHAPTER000NAME", "Preface"},
                                   {"CHAPTER001", "00:00:17.080"},
                                   {"CHAPTER001NAME", "Chapter I"}};
  EXPECT_EQ(comments, expected);
  const StreamComments track = ChapterFileComments(1, 43, "Chapter I");
  EXPECT_EQ(track.front(), (std::pair<std::string, std::string>{"TITLE", "Chapter I"}));
  EXPECT_NE(std::find(track.begin(), track.end(),
                      std::pair<std::string, std::string>{"TRACKNUMBER", "2"}),
            track.end());
  EXPECT_EQ(PlaylistText(
                {{"00 Preface.opus", "Preface", 17.08}, {"01 Chapter I.opus", "Chapter I", 25.5}}),
            "#EXTM3U\n#EXTINF:17,Amos Pellinger - Preface\n00 Preface.opus\n"
            "#EXTINF:26,Amos Pellinger - Chapter I\n01 Chapter I.opus\n");
}

}  // namespace
}  // namespace tarnwell
