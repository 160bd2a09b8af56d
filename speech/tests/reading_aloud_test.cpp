// The reader's text pipeline and the speech engine together: what a reading
// of book text sounds like in a WAV file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "pronunciation_table.h"
#include "speak_to_wav.h"
#include "view_reading.h"
#include "audio_files.h"

namespace tarnwell {
namespace {

std::vector<std::string> Utterances(std::string_view viewText) {
  std::vector<std::string> markup;
  ReadViewText(viewText, FullPronunciationTable(),
               [&](const Utterance& utterance) { markup.push_back(utterance.markup); });
  return markup;
}

class ReadingAloudTest : public ::testing::Test {
 protected:
  ~ReadingAloudTest() override { std::filesystem::remove(path_); }

  // Reads the paragraph into the WAV file and returns its inner pauses of
  // 300 ms or more.
  std::vector<testing::SilentSpan> PausesWhenRead(const std::string& paragraph) {
    SpeakUtterancesToWav(Utterances(paragraph + "\r\n"), path_);
    const testing::WavFile wav = testing::ReadWav(path_);
    return testing::InnerSilences(wav.samples, static_cast<int>(wav.sampleRate), 300);
  }

  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("tarnwell_reading_" + std::to_string(::getpid()) + ".wav");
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
