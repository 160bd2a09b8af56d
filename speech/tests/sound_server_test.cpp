// Speaking on a real sound server: a private PulseAudio daemon whose only
// device is a null sink that plays in real time. Skipped where the daemon is
// not installed.
#include <gtest/gtest.h>

#include <chrono>

#include "speech/built_in_engine.h"
#include "speech/memory_audio_sink.h"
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

}  // namespace
}  // namespace tarnwell
