// A private PulseAudio daemon and a private speech-dispatcher that plays
// through it, for tests that listen to what the desktop's voices say.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "speech/speech_engine.h"
#include "testing/monitor_recording.h"
#include "testing/private_sound_server.h"
#include "testing/private_speech_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell::test {

// What was heard while one utterance was spoken. Times are milliseconds
// from the start of the recording.
struct Heard {
  std::vector<std::int16_t> samples;
  double calledAtMs = 0;    // when Speak was called
  double returnedAtMs = 0;  // when it returned
};

class SpeechServerFixture : public ::testing::Test {
 protected:
  // Skips the test when a package is missing; fails it when a server does
  // not start.
  void SetUp() override;

  // Speaks `markup` on `engine` while recording the sink, and goes on
  // recording for `afterMs` once Speak has returned.
  Heard SpeakAndRecord(SpeechEngine& engine, const std::string& markup, double afterMs = 700);

  std::unique_ptr<PrivateSoundServer> sound_;
  std::unique_ptr<PrivateSpeechServer> speech_;
  std::optional<ScopedEnvironment> address_;
  std::optional<ScopedEnvironment> noAutospawn_;
};

}  // namespace tarnwell::test
