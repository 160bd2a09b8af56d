// Speaking on a real sound server: a private PulseAudio daemon whose only
// device is a null sink that plays in real time. Skipped where the daemon is
// not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "speech/built_in_engine.h"
#include "speech/memory_audio_sink.h"
#include "speech/pulse_audio_sink.h"
#include "speech/sp_voice.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSentence =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry crossed<silence msec="500"/>at noon.</VOICE>)";

// How long the sentence sounds, from a synthesis into memory by the engine
// ConnectSpeechEngine connects.
double SentenceMs() {
  auto sink = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& memory = *sink;
  BuiltInEngine engine(std::move(sink));
  engine.Speak(kSentence, kSpeakIsXml);
  return static_cast<double>(memory.Samples().size()) * 1000.0 / memory.SampleRate();
}

TEST(SoundServerTest, SpeakReturnsOnlyOnceTheSentenceHasBeenHeard) {
  if (!test::SoundServerInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
  const double sentenceMs = SentenceMs();
  test::PrivateSoundServer server;
  ASSERT_TRUE(server.Running());
  const test::ScopedEnvironment useServer("PULSE_SERVER", server.Address());

  TSpVoice voice(ConnectSpeechEngine());
  for (int utterance = 0; utterance < 2; ++utterance) {
    const auto start = Clock::now();
    voice.Speak(kSentence, kSpeakIsXml);
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(elapsedMs, sentenceMs * 0.9) << "returned before the sentence was played";
    EXPECT_LE(elapsedMs, sentenceMs + 3000) << "kept blocking after the sentence";
  }
}

constexpr int kToneRate = 16000;

// A soft tone of `milliseconds`.
std::vector<std::int16_t> Tone(int milliseconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kToneRate / 1000 * milliseconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(3000 * std::sin(static_cast<double>(i) * 0.2));
  }
  return samples;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the sink was doing when the server stopped answering.
struct FrozenCase {
  const char* name;
  // Run once the server is frozen; it waits for the server.
  std::function<void(PulseAudioSink&)> waitsForTheServer;
  bool connected;  // the sink was playing before the server froze
};

void PrintTo(const FrozenCase& c, std::ostream* os) {
  *os << c.name;
}

const FrozenCase kFrozenCases[] = {
    {"Connecting", [](PulseAudioSink& sink) { sink.Begin(kToneRate); }, false},
    {"Writing", [](PulseAudioSink& sink) { sink.Write(Tone(4000)); }, true},
    {"Draining", [](PulseAudioSink& sink) { sink.Drain(); }, true},
};

// A sound server that stops answering (stopped by SIGSTOP, or hung) while
// the sink waits for it.
class FrozenSoundServerTest : public ::testing::TestWithParam<FrozenCase> {
 protected:
  void SetUp() override {
    if (!test::SoundServerInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_TRUE(server_.Running());
    if (GetParam().connected) {
      sink_.Begin(kToneRate);
      sink_.Write(Tone(400));
    }
    server_.Freeze();
  }

  // Waits up to `seconds` for `done`; when it is not ready then, lets the
  // server go on so that the call it waits for can end, and says so.
  ::testing::AssertionResult ReadyWithin(std::future<void>& done, double seconds) {
    if (done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) {
      return ::testing::AssertionSuccess();
    }
    server_.Thaw();
    return ::testing::AssertionFailure()
           << "still waiting for the server after " << seconds << " s";
  }

  // Once the server answers again, the sink plays: a second of sound takes
  // about a second to drain on the null sink, which plays in real time.
  void ExpectItPlaysAfterThaw() {
    server_.Thaw();
    sink_.ClearAbort();
    const auto start = Clock::now();
    sink_.Begin(kToneRate);
    sink_.Write(Tone(1000));
    sink_.Drain();
    EXPECT_GE(MsSince(start), 800) << "the sound was not played";
  }

  test::PrivateSoundServer server_;
  test::ScopedEnvironment useServer_{"PULSE_SERVER", server_.Address()};
  PulseAudioSink sink_;
};

TEST_P(FrozenSoundServerTest, AbortEndsTheWaitAtOnce) {
  std::future<void> waiting =
      std::async(std::launch::async, [this] { GetParam().waitsForTheServer(sink_); });
  ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
      << "did not wait for the frozen server";
  const auto start = Clock::now();
  std::future<void> abort = std::async(std::launch::async, [this] { sink_.Abort(); });
  ASSERT_TRUE(ReadyWithin(abort, 1.5)) << "Abort waited for the server";
  ASSERT_TRUE(ReadyWithin(waiting, 1.5));
  EXPECT_NO_THROW(waiting.get()) << "an abort is not an error";
  EXPECT_LT(MsSince(start), 1000);
  ExpectItPlaysAfterThaw();
}

TEST_P(FrozenSoundServerTest, ServerThatDoesNotAnswerIsAnErrorNamingIt) {
  std::future<void> waiting =
      std::async(std::launch::async, [this] { GetParam().waitsForTheServer(sink_); });
  const auto start = Clock::now();
  const double bound = std::chrono::duration<double>(PulseAudioSink::kAnswerWithin).count() + 1 + 4;
  ASSERT_TRUE(ReadyWithin(waiting, bound));
  EXPECT_GE(MsSince(start), 1000) << "gave up on the server too soon";
  try {
    waiting.get();
    FAIL() << "no error";
  } catch (const SpeechError& error) {
    EXPECT_NE(std::string(error.what()).find("the sound server does not answer"), std::string::npos)
        << error.what();
  }
  ExpectItPlaysAfterThaw();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrozenSoundServerTest, ::testing::ValuesIn(kFrozenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stop, Pause and Close cancel the voice: with the server frozen mid-sentence
// the sentence still ends at once, and the voice speaks once it answers.
TEST(FrozenSoundServerVoiceTest, CancelEndsTheSentenceAtOnce) {
  if (!test::SoundServerInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
  test::PrivateSoundServer server;
  ASSERT_TRUE(server.Running());
  const test::ScopedEnvironment useServer("PULSE_SERVER", server.Address());
  TSpVoice voice(ConnectSpeechEngine());
  std::promise<std::exception_ptr> spoken;
  std::future<std::exception_ptr> heard = spoken.get_future();
  voice.SpeakThen(R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry crossed the wide grey river )"
                  R"(at noon, and the men on the bank waited for word from the town.</VOICE>)",
                  kSpeakIsXml, [&](std::exception_ptr error) { spoken.set_value(error); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.Freeze();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(heard.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the sentence ended before the server froze";
  const auto start = Clock::now();
  std::future<void> cancel = std::async(std::launch::async, [&] { voice.Cancel(); });
  const bool cancelled =
      cancel.wait_for(std::chrono::milliseconds(1500)) == std::future_status::ready;
  const bool ended = heard.wait_for(std::chrono::milliseconds(1500)) == std::future_status::ready;
  const double ms = MsSince(start);
  server.Thaw();  // lets a call that still waits end
  ASSERT_TRUE(cancelled) << "Cancel waited for the server";
  ASSERT_TRUE(ended) << "the sentence did not end";
  EXPECT_EQ(heard.get(), nullptr) << "a cancelled sentence is not an error";
  EXPECT_LT(ms, 1500);
  const auto again = Clock::now();
  EXPECT_NO_THROW(voice.Speak(kSentence, kSpeakIsXml));
  EXPECT_GE(MsSince(again), 1000) << "the next sentence was not played";
}

}  // namespace
}  // namespace tarnwell
