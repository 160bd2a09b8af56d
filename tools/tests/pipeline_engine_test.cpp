// tarnwell-pipeline speaking as it prints: its engine options, and the whole
// tool speaking through a private speech-dispatcher that a test listens to.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "speech/speech_dispatcher_connection.h"
#include "testing/audio_analysis.h"
#include "testing/monitor_recording.h"
#include "testing/scoped_environment.h"
#include "testing/speech/speech_server_fixture.h"
#include "testing/tools/pipeline_run.h"
#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

// One argument list ParsePipelineOptions must refuse, with a fragment its error text has to
// contain; name becomes the test's name.
struct RejectedCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;
};

// Without this, gtest prints a failing parameter as raw bytes; only the name is shown.
void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << c.name;
}

// Errors are matched as substrings, so one fragment such as "--rate and --voice need" covers both
// options given without --engine. 3.5 and 0.4 lie just outside the 0.5 to 3 range, and "1.5 times"
// shows the whole value must be a number.
const RejectedCase kRejectedCases[] = {
    {"UnknownEngine", {"--engine", "festival"}, "unknown engine festival"},
    {"EngineWithoutName", {"--engine"}, "--engine needs a name"},
    {"VoiceWithoutEngine", {"--voice", "flite"}, "--rate and --voice need"},
    {"RateWithoutEngine", {"--rate", "1.5"}, "--rate and --voice need"},
    {"PhonemesWithEngine", {"--engine", "speech-dispatcher", "--phonemes"}, "cannot be used"},
    {"EmptyVoice", {"--engine", "speech-dispatcher", "--voice", ""}, "--voice needs"},
    {"RateNotANumber", {"--engine", "speech-dispatcher", "--rate", "fast"}, "--rate needs"},
    {"RateTrailingText", {"--engine", "speech-dispatcher", "--rate", "1.5 times"}, "--rate needs"},
    {"RateTooFast", {"--engine", "speech-dispatcher", "--rate", "3.5"}, "from 0.5 to 3"},
    {"RateTooSlow", {"--engine", "speech-dispatcher", "--rate", "0.4"}, "from 0.5 to 3"},
    {"WavWithEngine", {"--engine", "speech-dispatcher", "--wav", "o.wav"}, "cannot be used"},
};

class RejectedEngineOptionsTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedEngineOptionsTest, SaysWhatIsWrong) {
  const ParsedOptions parsed = ParsePipelineOptions(GetParam().arguments);
  EXPECT_FALSE(parsed.options.has_value());
  // On failure the full error is printed, to show which wording differed.
  EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// Test names may hold only letters, digits and underscores, so each name has no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RejectedEngineOptionsTest, ::testing::ValuesIn(kRejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rate is stored as a percentage: 1.5 gives 150. The voice keeps its slash and spaces as
// given, and without --engine the engine is kNone.
TEST(EngineOptionsTest, NameTheServerItsVoiceAndRate) {
  const ParsedOptions parsed =
      ParsePipelineOptions({"--engine", "speech-dispatcher", "--voice",
                            "espeak-ng/English (America)", "--rate", "1.5", "in.txt"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(parsed.options->engine, PipelineEngine::kSpeechDispatcher);
  EXPECT_EQ(parsed.options->voice, "espeak-ng/English (America)");
  EXPECT_EQ(parsed.options->ratePercent, 150);
  EXPECT_EQ(parsed.options->input, "in.txt");
  EXPECT_EQ(ParsePipelineOptions({"in.txt"}).options->engine, PipelineEngine::kNone);
  EXPECT_EQ(ParsePipelineOptions({"--engine", "espeak-ng"}).options->engine,
            PipelineEngine::kEspeakNg);
}

// The "--" in "back--slowly" gives the pause the spoken test listens for.
constexpr const char* kTwoSentences = "The ferry crossed the bay. It came back--slowly.\n";

// The fixture provides speech_, a server that can be suspended and resumed, and sound_, whose
// output the tests record.
class PipelineSpeechServerTest : public test::SpeechServerFixture {};

TEST_F(PipelineSpeechServerTest, PrintsAsUsualAndEndsOnlyOnceTheLastUtteranceWasHeard) {
  // A run without an engine gives the reference output; speaking must print exactly the same.
  const RunResult printed = RunPipeline("", kTwoSentences);
  ASSERT_EQ(printed.status, 0) << printed.out;

  // Recording starts first and runs 200 ms before the start mark, so the opening of the speech is
  // captured.
  test::MonitorRecording recording(sound_->Address());
  ASSERT_TRUE(recording.Running());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Wall-clock marks around the run become positions in the recording through PositionMs.
  const auto started = test::MonitorRecording::Clock::now();
  const RunResult spoken =
      RunPipeline("--engine speech-dispatcher --voice flite --rate 1.2", kTwoSentences);
  const auto ended = test::MonitorRecording::Clock::now();
  // Recording goes on 700 ms after the tool exits, so any sound still playing would be caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const std::vector<std::int16_t> samples = recording.Stop();
  const double startedAtMs = recording.PositionMs(started);
  const double endedAtMs = recording.PositionMs(ended);

  EXPECT_EQ(spoken.status, 0) << spoken.out;
  EXPECT_EQ(spoken.out, printed.out);
  // The heard window runs from the start mark to 700 ms after the end mark.
  const auto heard = test::Slice(samples, startedAtMs, endedAtMs + 700);
  EXPECT_GT(test::SpokenLengthMs(heard, test::MonitorRecording::kSampleRate), 1500)
      << "the utterances were not heard";
  // flite drops SSML breaks: the "--" pause is the tool's own wait.
  EXPECT_GE(test::InnerSilences(heard, test::MonitorRecording::kSampleRate, 400).size(), 1u);
  // A 150 ms margin after the tool ended; any later sound means the tool exited before playback
  // had finished.
  EXPECT_LE(test::LastSoundMs(samples), endedAtMs + 150)
      << "sound went on after the tool had ended";
}

// A server that takes the connection but never answers (stopped with
// SIGSTOP): the tool gives up within the bound instead of waiting for ever.
TEST_F(PipelineSpeechServerTest, GivesUpOnAStoppedServerWithinTheBound) {
  // The server is resumed right after the run, before the checks, so a failure cannot leave it
  // stopped for later tests.
  speech_->Suspend();
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = RunPipeline("--engine speech-dispatcher", kTwoSentences);
  const auto waited = std::chrono::steady_clock::now() - start;
  speech_->Resume();

  EXPECT_EQ(result.status, 2);
  // The whole message is compared, including its 10-second wording.
  EXPECT_EQ(result.out,
            "tarnwell-pipeline: speech-dispatcher cannot be reached: it did not answer within 10 "
            "seconds; the server may be stopped\n");
  // 2 seconds of slack over the bound, for starting the process and shutting it down.
  EXPECT_LT(waited, kSpeechServerAnswerBound + std::chrono::milliseconds(2000));
}

// arguments is one string because RunPipeline passes it through the shell as part of a command
// line.
struct UnavailableCase {
  const char* name;
  const char* arguments;
  const char* message;
};

void PrintTo(const UnavailableCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture is already a Test, so parameters come in through WithParamInterface rather than
// TestWithParam.
class PipelineUnavailableVoiceTest : public test::SpeechServerFixture,
                                     public ::testing::WithParamInterface<UnavailableCase> {};

// The message must match exactly, after the tool's "tarnwell-pipeline: " prefix.
TEST_P(PipelineUnavailableVoiceTest, FailsWithExitCodeTwoAndSaysWhy) {
  const RunResult result = RunPipeline(GetParam().arguments, kTwoSentences);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, std::string("tarnwell-pipeline: ") + GetParam().message + "\n");
}

// A voice of "flite/nobody" names a module and a voice in it; "festival" names a module alone, so
// each failure gets its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PipelineUnavailableVoiceTest,
    ::testing::Values(UnavailableCase{"Module", "--engine speech-dispatcher --voice festival",
                                      "speech-dispatcher has no module \"festival\""},
                      UnavailableCase{"Voice", "--engine speech-dispatcher --voice flite/nobody",
                                      "speech-dispatcher's module \"flite\" has no voice "
                                      "\"nobody\""}),
    [](const auto& info) { return std::string(info.param.name); });

// No fixture server: SPEECHD_ADDRESS points at a socket that does not exist, SPEECHD_CMD is set to
// kNoServerCommand so no server is spawned, and only the message's prefix is checked.
TEST(PipelineWithoutSpeechServerTest, FailsWithExitCodeTwoAndSaysWhy) {
  const test::ScopedEnvironment address("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
  const test::ScopedEnvironment noAutospawn("SPEECHD_CMD", test::kNoServerCommand);
  const RunResult result = RunPipeline("--engine speech-dispatcher", kTwoSentences);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.out.starts_with("tarnwell-pipeline: speech-dispatcher cannot be reached: "))
      << result.out;
}

}  // namespace
}  // namespace tarnwell
