/*
 * Checks the sinks that carry synthesized samples. The WAV file sink is written, read back and
 * checked for its header and samples, and must refuse a change of rate and a path it cannot open.
 * The speak-to-WAV path must keep the requested pauses in the file. The PulseAudio sink must fail
 * quickly when no server is reachable. Tests needing a file share the TempFile fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "speech/pulse_audio_sink.h"
#include "speech/speak_to_wav.h"
#include "speech/speech_engine.h"
#include "speech/wav_file_sink.h"
#include "testing/audio_analysis.h"
#include "testing/audio_files.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

using test::ReadWav;
using test::WavFile;

// folder_ is declared before path_ so it is constructed first, because path_ is built from it.
class TempFile : public ::testing::Test {
 protected:
  const test::TestFolder folder_{"speech"};
  const std::filesystem::path path_ = folder_ / "speech.wav";
};

using WavFileSinkTest = TempFile;

TEST_F(WavFileSinkTest, AppendsUtterancesAndCompletesTheHeader) {
  {
    // The sink lives only in this block, so the file is read back after the sink is destroyed.
    WavFileSink sink(path_);
    sink.Begin(16000);
    sink.Write(std::vector<std::int16_t>{1, -2, 300});
    sink.Drain();
    // A second Begin at the same rate after a Drain continues the same file: the samples of both
    // utterances must follow one another in order.
    sink.Begin(16000);
    sink.Write(std::vector<std::int16_t>{-32768, 32767});
    sink.Close();
  }
  const WavFile wav = ReadWav(path_);
  EXPECT_EQ(wav.sampleRate, 16000u);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bitsPerSample, 16);
  // In a RIFF file the size field counts every byte after the 4-byte tag and the 4-byte size
  // itself, so it is the file size minus 8.
  EXPECT_EQ(wav.riffSize + 8, wav.fileSize);
  // -32768 and 32767 are the int16 extremes, so they must survive the round trip unchanged.
  EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{1, -2, 300, -32768, 32767}));
}

TEST_F(WavFileSinkTest, RejectsASecondSampleRate) {
  WavFileSink sink(path_);
  sink.Begin(22050);
  // A WAV file has one sample rate, so a Begin with a different rate must throw.
  EXPECT_THROW(sink.Begin(44100), SpeechError);
}

TEST(WavFileSinkErrorTest, UnwritablePathIsAClearError) {
  try {
    WavFileSink sink("/nonexistent-folder/out.wav");
    FAIL() << "opened";
  } catch (const SpeechError& error) {
    // The error must name the path it could not open.
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/out.wav"), std::string::npos);
  }
}

using SpeakUtterancesToWavTest = TempFile;

TEST_F(SpeakUtterancesToWavTest, WritesAllUtterancesWithTheirPauses) {
  const std::string sam = R"(<VOICE REQUIRED="Name=Microsoft Sam">)";
  SpeakUtterancesToWav({{sam + R"(The rope held<silence msec="500"/>for now.</VOICE>)", 0},
                        {sam + "Then it broke.</VOICE>", 1000}},
                       path_);
  const WavFile wav = ReadWav(path_);
  ASSERT_GT(wav.sampleRate, 0u);
  const auto pauses = test::InnerSilences(wav.samples, static_cast<int>(wav.sampleRate), 300);
  // The silence element, then the pause between the two utterances.
  ASSERT_EQ(pauses.size(), 2u);
  // A 500 ms silence element is accepted within 400 to 650 ms, and the 1000 ms pause between
  // utterances within 1000 to 1150 ms.
  EXPECT_GE(pauses[0].lengthMs, 400);
  EXPECT_LE(pauses[0].lengthMs, 650);
  EXPECT_GE(pauses[1].lengthMs, 1000);
  EXPECT_LE(pauses[1].lengthMs, 1150);
  EXPECT_GT(test::SpokenLengthMs(wav.samples, static_cast<int>(wav.sampleRate)), 1500);
}

TEST(PulseAudioSinkTest, NoSoundServerIsAClearErrorAtOnce) {
  const test::ScopedEnvironment noServer("PULSE_SERVER", test::kNoSoundServer);
  PulseAudioSink sink;
  const auto start = std::chrono::steady_clock::now();
  try {
    sink.Begin(22050);
    FAIL() << "connected";
  } catch (const SpeechError& error) {
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the prefix.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot initialize the audio device (", 0), 0u)
        << error.what();
  }
  // The failure must come in under 2 s rather than after a long wait for the server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace tarnwell
