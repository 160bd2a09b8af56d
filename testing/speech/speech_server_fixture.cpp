/*
 * Brings up a private sound server and a private speech-dispatcher that plays into it, then
 * records that sound server's monitor around a single Speak call. SetUp must run before
 * SpeakAndRecord, which records from sound_. The environment variables set in SetUp point the
 * engine at the private dispatcher for as long as the fixture lives.
 */
#include "testing/speech/speech_server_fixture.h"

#include <chrono>
#include <thread>

namespace tarnwell::test {

void SpeechServerFixture::SetUp() {
  if (!SoundServerInstalled() || !SpeechServerInstalled() || !MonitorRecorderInstalled()) {
    GTEST_SKIP() << "needs pulseaudio, pulseaudio-utils, speech-dispatcher, "
                    "speech-dispatcher-espeak-ng and speech-dispatcher-flite "
                    "(scripts/install-deps.sh installs them)";
  }
  // Never the machine's own server, whatever happens below.
  noAutospawn_.emplace("SPEECHD_CMD", kNoServerCommand);
  sound_ = std::make_unique<PrivateSoundServer>();
  ASSERT_TRUE(sound_->Running()) << "the private sound server did not start";
  speech_ = std::make_unique<PrivateSpeechServer>(sound_->Address());
  ASSERT_TRUE(speech_->Running()) << "the private speech-dispatcher did not start";
  // Set only once both servers run, so a failed ASSERT above returns before any address is
  // exported.
  address_.emplace("SPEECHD_ADDRESS", speech_->Address());
}

Heard SpeechServerFixture::SpeakAndRecord(SpeechEngine& engine, const std::string& markup,
                                          double afterMs) {
  MonitorRecording recording(sound_->Address());
  EXPECT_TRUE(recording.Running()) << "parec did not start";
  // Lets parec get going, so the recording is already under way when Speak is called.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Both instants are turned into positions within the recording, so a test can compare when Speak
  // returned with when the sound started.
  const auto called = MonitorRecording::Clock::now();
  engine.Speak(markup, kSpeakIsXml);
  const auto returned = MonitorRecording::Clock::now();
  // afterMs is cut to whole milliseconds; with the default of 700 the recording runs 700 ms past
  // Speak's return.
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(afterMs)));
  Heard heard;
  heard.samples = recording.Stop();
  heard.calledAtMs = recording.PositionMs(called);
  heard.returnedAtMs = recording.PositionMs(returned);
  return heard;
}

}  // namespace tarnwell::test
