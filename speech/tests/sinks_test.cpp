#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "pulse_audio_sink.h"
#include "scoped_environment.h"
#include "speak_to_wav.h"
#include "speech_engine.h"
#include "wav_file_sink.h"

namespace tarnwell {
namespace {

struct WavFile {
  std::uint32_t sampleRate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t riffSize = 0;
  std::vector<std::int16_t> samples;
  std::size_t fileSize = 0;
};

std::uint32_t ReadLittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

WavFile ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  WavFile wav;
  wav.fileSize = bytes.size();
  wav.riffSize = ReadLittleEndian(bytes, 4, 4);
  EXPECT_EQ(ReadLittleEndian(bytes, 20, 2), 1u) << "PCM";
  wav.channels = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 22, 2));
  wav.sampleRate = ReadLittleEndian(bytes, 24, 4);
  wav.bitsPerSample = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 34, 2));
  const std::uint32_t dataBytes = ReadLittleEndian(bytes, 40, 4);
  EXPECT_EQ(dataBytes + 44, bytes.size());
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(bytes, at, 2)));
  }
  return wav;
}

class TempFile : public ::testing::Test {
 protected:
  ~TempFile() override { std::filesystem::remove(path_); }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("tarnwell_speech_" + std::to_string(::getpid()) + ".wav");
};

using WavFileSinkTest = TempFile;

TEST_F(WavFileSinkTest, AppendsUtterancesAndCompletesTheHeader) {
  {
    WavFileSink sink(path_);
    sink.Begin(16000);
    sink.Write(std::vector<std::int16_t>{1, -2, 300});
    sink.Drain();
    sink.Begin(16000);
    sink.Write(std::vector<std::int16_t>{-32768, 32767});
    sink.Close();
  }
  const WavFile wav = ReadWav(path_);
  EXPECT_EQ(wav.sampleRate, 16000u);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.riffSize + 8, wav.fileSize);
  EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{1, -2, 300, -32768, 32767}));
}

TEST_F(WavFileSinkTest, RejectsASecondSampleRate) {
  WavFileSink sink(path_);
  sink.Begin(22050);
  EXPECT_THROW(sink.Begin(44100), SpeechError);
}

TEST(WavFileSinkErrorTest, UnwritablePathIsAClearError) {
  try {
    WavFileSink sink("/nonexistent-folder/out.wav");
    FAIL() << "opened";
  } catch (const SpeechError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/out.wav"), std::string::npos);
  }
}

using SpeakUtterancesToWavTest = TempFile;

TEST_F(SpeakUtterancesToWavTest, WritesAllUtterancesWithTheirPauses) {
  const std::string sam = R"(<VOICE REQUIRED="Name=Microsoft Sam">)";
  SpeakUtterancesToWav({sam + R"(The rope held<silence msec="500"/>for now.</VOICE>)",
                        sam + "Then it broke.</VOICE>"},
                       path_);
  const WavFile wav = ReadWav(path_);
  ASSERT_GT(wav.sampleRate, 0u);
  const auto pauses = testing::InnerSilences(wav.samples, static_cast<int>(wav.sampleRate), 300);
  // The silence element, then the pause between the two utterances.
  ASSERT_GE(pauses.size(), 2u);
  EXPECT_GE(pauses[0].lengthMs, 400);
  EXPECT_LE(pauses[0].lengthMs, 650);
  EXPECT_GT(testing::SpokenLengthMs(wav.samples, static_cast<int>(wav.sampleRate)), 1500);
}

TEST(PulseAudioSinkTest, NoSoundServerIsAClearErrorAtOnce) {
  const testing::ScopedEnvironment noServer("PULSE_SERVER", testing::kNoSoundServer);
  PulseAudioSink sink;
  const auto start = std::chrono::steady_clock::now();
  try {
    sink.Begin(22050);
    FAIL() << "connected";
  } catch (const SpeechError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot initialize the audio device (", 0), 0u)
        << error.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace tarnwell
