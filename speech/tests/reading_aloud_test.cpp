// The reader's text pipeline and the speech engine together: what a reading
// of book text sounds like in a WAV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reading/pronunciation_table.h"
#include "speech/reading_pauses.h"
#include "speech/speak_to_wav.h"
#include "testing/audio_analysis.h"
#include "testing/audio_files.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

class ReadingAloudTest : public ::testing::Test {
 protected:
  // Reads the paragraph into the WAV file and returns its inner pauses of
  // 300 ms or more.
  std::vector<test::SilentSpan> PausesWhenRead(const std::string& paragraph) {
    SpeakUtterancesToWav(TimedReading(paragraph + "\r\n", FullPronunciationTable()), path_);
    const test::WavFile wav = test::ReadWav(path_);
    return test::InnerSilences(wav.samples, static_cast<int>(wav.sampleRate), 300);
  }

  const test::TestFolder folder_{"reading"};
  const std::filesystem::path path_ = folder_ / "reading.wav";
};

TEST_F(ReadingAloudTest, DoubleDashBecomesHalfSecondPause) {
  const auto pauses =
      PausesWhenRead("He stood at the rail--and the boat swung out into the stream.");
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_GE(pauses[0].lengthMs, 400);
  EXPECT_LE(pauses[0].lengthMs, 650);
}

TEST_F(ReadingAloudTest, SentenceWithoutPauseMarksFlowsOn) {
  EXPECT_TRUE(
      PausesWhenRead("He stood at the rail and the boat swung out into the stream.").empty());
}

}  // namespace
}  // namespace tarnwell
