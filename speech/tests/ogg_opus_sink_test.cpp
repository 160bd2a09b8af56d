/*
 * Tests OggOpusSink, which accepts 16-bit samples after Begin(rate), encodes them as Opus, and
 * hands Ogg bytes to a StreamWriter; Finish returns the number of 20 ms frames. Decoding and
 * inspection helpers from opus-tools check the timeline, comments and stream validity on the
 * written file. The suite also checks that equal audio gives identical bytes and that speech from
 * EspeakEngine stays near the chosen bitrate. Further cases check that the writer's own exception
 * comes out unchanged and that misuse throws SpeechError.
 */
#include "speech/ogg_opus_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/espeak_engine.h"
#include "speech/speech_engine.h"
#include "testing/audio_analysis.h"
#include "testing/audio_files.h"
#include "testing/file_contents.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using test::DecodeOpus;
using test::InspectOpus;

constexpr int kRate = 22050;  // eSpeak NG's rate
// A decoded sample counts as loud only above this magnitude, which is far below the tone's 12000
// amplitude.
constexpr int kQuietLevel = 327;

// `silentSeconds` of nothing, then a tone of `hz`, at eSpeak NG's rate.
std::vector<std::int16_t> ToneAfterSilence(double silentSeconds, double toneSeconds, double hz) {
  // Both durations are truncated to whole samples at kRate.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(silentSeconds * kRate), 0);
  const auto toneSamples = static_cast<std::size_t>(toneSeconds * kRate);
  for (std::size_t i = 0; i < toneSamples; ++i) {
    // An amplitude of 12000 stays well inside the int16 range, so the cast never overflows.
    samples.push_back(static_cast<std::int16_t>(
        12000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
  }
  return samples;
}

// An Ogg Opus file of the test's own, written through the sink.
class OggOpusSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips rather than fails where the decoding tools are missing.
    if (!test::HaveOpusTools()) GTEST_SKIP() << "opus-tools is not installed";
  }

  StreamWriter FileWriter() {
    // The stream is shared with the returned writer, so it stays open after FileWriter returns.
    // trunc starts each writer on an empty file, which lets EqualAudioGivesEqualBytes encode twice
    // to the same path.
    auto file = std::make_shared<std::ofstream>(path_, std::ios::binary | std::ios::trunc);
    return [file](std::string_view bytes) {
      file->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Flushing after every write lets Bytes() and the tools read all that was written while the
      // sink still holds the stream.
      file->flush();
    };
  }

  // Speaks the sentences through eSpeak NG into the file; returns the frames.
  std::uint64_t SpeakToFile(const std::vector<std::string>& sentences, OpusEncoding encoding) {
    auto sink = std::make_unique<OggOpusSink>(encoding, StreamComments{}, FileWriter());
    // The engine takes ownership of the sink, so a reference is kept first to call Finish after
    // speaking.
    OggOpusSink& opus = *sink;
    EspeakEngine engine(std::move(sink));
    for (const std::string& sentence : sentences) {
      engine.Speak("<VOICE REQUIRED=\"Name=Microsoft Sam\">" + sentence + "</VOICE>", kSpeakIsXml);
    }
    return opus.Finish();
  }

  std::string Bytes() const { return test::ReadFile(path_); }

  // Each test gets its own folder, and path_ is the one file inside it.
  const test::TestFolder folder_{"opus"};
  const fs::path path_ = folder_ / "speech.opus";
};

// The stream is whole 20 ms frames on a timeline that starts with the first
// sample: the audio-book chapters are joined on exactly this.
TEST_F(OggOpusSinkTest, AudioStartsAtZeroAndFillsWholeFrames) {
  const auto input = ToneAfterSilence(0.2, 0.3013, 220);  // 11062 samples: 25.08 frames
  // Default encoding and no comments.
  OggOpusSink sink({}, {}, FileWriter());
  sink.Begin(kRate);
  sink.Write(input);
  const std::uint64_t frames = sink.Finish();
  // The partial last frame is filled out, so 25.08 frames become 26.
  EXPECT_EQ(frames, 26u);

  const std::vector<std::int16_t> decoded = DecodeOpus(path_);
  // Opus decodes at 48 kHz, so the sample count is the frame count times kFrameSamples48k.
  ASSERT_EQ(decoded.size(), frames * OggOpusSink::kFrameSamples48k);
  std::size_t firstLoud = 0;
  while (firstLoud < decoded.size() && std::abs(decoded[firstLoud]) <= kQuietLevel) ++firstLoud;
  // 0.2 s of silence is 9600 samples at 48 kHz, allowed to be off by 96 (2 ms).
  EXPECT_NEAR(static_cast<double>(firstLoud), 0.2 * 48000, 0.002 * 48000)
      << "the tone moved on the timeline";
  // 220 Hz: 440 sign changes a second, counted over 0.25 s of the tone.
  int signChanges = 0;
  // Samples 10001 to 21999 span about 0.25 s at 48 kHz, all inside the tone, which runs from about
  // 9600 to about 24060. 220 Hz × 2 × 0.25 gives 110 sign changes.
  for (std::size_t i = 10001; i < 22000; ++i)
    signChanges += (decoded[i - 1] < 0) != (decoded[i] < 0);
  EXPECT_NEAR(signChanges, 110, 2);
}

TEST_F(OggOpusSinkTest, CarriesItsCommentsAndIsAValidStream) {
  // The encoding's second member, 77, is the stream serial, which appears as hex 0000004d at the
  // check below. The album text is passed as UTF-8 bytes.
  OggOpusSink sink({24, 77}, {{"TITLE", "Chapter I"}, {"ALBUM", "Caf\xc3\xa9 Tales"}},
                   FileWriter());
  sink.Begin(kRate);
  sink.Write(ToneAfterSilence(0.1, 0.5, 300));
  sink.Finish();
  const auto info = InspectOpus(path_);
  EXPECT_TRUE(info.valid) << info.report;
  EXPECT_EQ(CommentValue(info, "TITLE"), "Chapter I");
  EXPECT_EQ(CommentValue(info, "ALBUM"), "Caf\xc3\xa9 Tales");
  EXPECT_NE(info.report.find("Channels: 1"), std::string::npos) << info.report;
  EXPECT_NE(info.report.find("serial: 0000004d"), std::string::npos) << info.report;
}

// The same audio gives the same file, so that where a chapter was encoded
// leaves no trace in the audio book.
TEST_F(OggOpusSinkTest, EqualAudioGivesEqualBytes) {
  const auto encode = [&] {
    // A fixed serial and fixed comments, so two runs have nothing that may differ.
    OggOpusSink sink({24, 5}, {{"TITLE", "Chapter I"}}, FileWriter());
    sink.Begin(kRate);
    sink.Write(ToneAfterSilence(0.1, 0.7, 180));
    sink.Finish();
    return Bytes();
  };
  const std::string first = encode();
  ASSERT_GT(first.size(), 1000u);
  // Compared inside EXPECT_TRUE, so a failure does not print both binary files.
  EXPECT_TRUE(encode() == first);
}

// Speech spends about the bits asked for: the average over a few sentences of
// the reader's voice stays near the chosen rate.
class OggOpusBitrate : public OggOpusSinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(OggOpusBitrate, AverageBitrateIsNearTheChosenOne) {
  const int kbps = GetParam();
  const std::uint64_t frames =
      SpeakToFile({"Jasper had gone down the river a frightened boy, looking for a father he "
                   "could not remember.",
                   "And the river, which had taken him away, carried him home at last."},
                  {kbps, 1});
  // Frames × 20 ms gives the length. The measured rate counts every byte of the file, headers and
  // comments included, and may be off by 30%; at 24 kbps that allows 16.8 to 31.2.
  const double seconds = static_cast<double>(frames) * 0.02;
  const double measuredKbps = static_cast<double>(Bytes().size()) * 8 / seconds / 1000;
  EXPECT_NEAR(measuredKbps, kbps, kbps * 0.3) << "over " << seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Rates, OggOpusBitrate, ::testing::Values(12, 24, 64),
                         [](const auto& info) { return std::to_string(info.param) + "kbps"; });

TEST(OggOpusSinkErrors, TheWritersErrorComesOut) {
  std::size_t written = 0;
  OggOpusSink sink({}, {}, [&](std::string_view bytes) {
    written += bytes.size();
    // The writer throws once more than 2000 bytes have been handed to it.
    if (written > 2000) throw std::runtime_error("No space left on device");
  });
  sink.Begin(kRate);
  try {
    // The error may surface from Write or from Finish; either way its message must be the writer's
    // own.
    for (int i = 0; i < 20; ++i) sink.Write(ToneAfterSilence(0, 1, 300));
    sink.Finish();
    FAIL() << "the writer's error was lost";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "No space left on device");
  }
}

// An encoding and a use of the sink that must throw SpeechError.
struct MisuseCase {
  const char* name;
  OpusEncoding encoding;
  std::function<void(OggOpusSink&)> use;
};
void PrintTo(const MisuseCase& c, std::ostream* os) {
  *os << c.name;
}

class OggOpusSinkMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(OggOpusSinkMisuse, IsASpeechError) {
  // The writer discards every byte.
  OggOpusSink sink(GetParam().encoding, {}, [](std::string_view) {});
  EXPECT_THROW(GetParam().use(sink), SpeechError);
}

// Cases: a second Begin with another rate, and 11025 Hz, whose 20 ms frame would be 220.5 samples,
// where 22050 gives a whole 441. Also Finish with nothing begun, Write before Begin, and a
// negative bitrate that libopus refuses at Begin.
INSTANTIATE_TEST_SUITE_P(
    Sinks, OggOpusSinkMisuse,
    ::testing::Values(
        MisuseCase{"SecondSampleRate",
                   {},
                   [](OggOpusSink& sink) {
                     sink.Begin(22050);
                     sink.Begin(16000);
                   }},
        MisuseCase{"RateWithoutWholeFrames", {}, [](OggOpusSink& sink) { sink.Begin(11025); }},
        MisuseCase{"FinishWithoutSpeech", {}, [](OggOpusSink& sink) { sink.Finish(); }},
        MisuseCase{"WriteBeforeBegin",
                   {},
                   [](OggOpusSink& sink) { sink.Write(std::vector<std::int16_t>(10)); }},
        MisuseCase{"BitrateLibopusRefuses", {-5, 1}, [](OggOpusSink& sink) { sink.Begin(22050); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
