// The reader's text pipeline and the speech engine together: what a reading
// of book text sounds like in a WAV file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "pronunciation_table.h"
#include "speak_to_wav.h"
#include "view_reading.h"

namespace tarnwell {
namespace {

std::vector<std::string> Utterances(std::string_view viewText) {
  std::vector<std::string> markup;
  ReadViewText(viewText, FullPronunciationTable(),
               [&](const Utterance& utterance) { markup.push_back(utterance.markup); });
  return markup;
}

// The samples of a 16-bit mono WAV file written by SpeakUtterancesToWav.
std::vector<std::int16_t> WavSamples(const std::filesystem::path& path, int& sampleRate) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
  };
  sampleRate = static_cast<int>(u32(24));
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[44 + 2 * i]);
    const auto high = static_cast<unsigned char>(bytes[45 + 2 * i]);
    samples[i] = static_cast<std::int16_t>(low | (high << 8));
  }
  return samples;
}

class ReadingAloudTest : public ::testing::Test {
 protected:
  ~ReadingAloudTest() override { std::filesystem::remove(path_); }

  // Reads the paragraph into the WAV file and returns its inner pauses of
  // 300 ms or more.
  std::vector<testing::SilentSpan> PausesWhenRead(const std::string& paragraph) {
    SpeakUtterancesToWav(Utterances(paragraph + "\r\n"), path_);
    int rate = 0;
    const std::vector<std::int16_t> samples = WavSamples(path_, rate);
    return testing::InnerSilences(samples, rate, 300);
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
