// What a listener hears between two sentences and before the first one,
// through the built-in engine and through speech-dispatcher, side by side in
// one run. Everything plays into a private null sink whose monitor is
// recorded; the servers are private and ended when the program ends.
//
//   speech_dispatcher_gaps [ROUNDS]
//
// For each engine: first_audio_ms, from the call of Speak to the first sound
// on the monitor (the first Speak after connecting, then the median of the
// rounds); gap_ms, the silence between the end of one sentence and the start
// of the next when they are spoken one after the other with the reader's
// pause between sentences (median). Needs
// pulseaudio, pulseaudio-utils, speech-dispatcher and its espeak-ng and flite
// modules.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "speech/reading_pauses.h"
#include "speech/sp_voice.h"
#include "speech/speech_dispatcher_engine.h"
#include "testing/audio_analysis.h"
#include "testing/monitor_recording.h"
#include "testing/private_sound_server.h"
#include "testing/private_speech_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell {
namespace {

using test::MonitorRecording;

// No pause inside either sentence, so the longest silence is between them.
const std::string kFirst =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry crossed the grey water at noon.</VOICE>)";
const std::string kSecond =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">Gulls followed it all the way home.</VOICE>)";

struct Measure {
  double firstAudioMs = -1;
  double gapMs = -1;
};

// Speaks the first sentence, and the second right after it when
// `twoSentences` is set, while recording the sink.
Measure Listen(SpeechEngine& engine, const std::string& pulseAddress, bool twoSentences) {
  MonitorRecording recording(pulseAddress);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto called = MonitorRecording::Clock::now();
  engine.Speak(kFirst, kSpeakIsXml);
  if (twoSentences) {
    engine.SetPauseBeforeNext(BoundaryGapMs(UtteranceBoundary::kSentence));
    engine.Speak(kSecond, kSpeakIsXml);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::vector<std::int16_t> samples = recording.Stop();
  Measure measure;
  measure.firstAudioMs = test::FirstSoundAfterMs(samples, recording.PositionMs(called));
  if (twoSentences) {
    measure.gapMs = test::LongestInnerSilenceMs(samples, MonitorRecording::kSampleRate);
  }
  return measure;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

struct Contender {
  const char* name;
  std::function<std::unique_ptr<SpeechEngine>()> connect;
};

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (!test::SoundServerInstalled() || !test::SpeechServerInstalled() ||
      !test::MonitorRecorderInstalled()) {
    std::fprintf(stderr,
                 "needs pulseaudio, pulseaudio-utils and speech-dispatcher "
                 "with its espeak-ng and flite modules\n");
    return 2;
  }
  const test::ScopedEnvironment noAutospawn("SPEECHD_CMD", test::kNoServerCommand);
  test::PrivateSoundServer sound;
  test::PrivateSpeechServer speech(sound.Address());
  if (!sound.Running() || !speech.Running()) {
    std::fprintf(stderr, "a private server did not start\n");
    return 1;
  }
  const test::ScopedEnvironment pulse("PULSE_SERVER", sound.Address());
  const test::ScopedEnvironment address("SPEECHD_ADDRESS", speech.Address());

  const Contender contenders[] = {
      {"built-in (Flite rms)", [] { return ConnectSpeechEngine(); }},
      {"speech-dispatcher espeak-ng",
       [] { return std::make_unique<SpeechDispatcherEngine>("espeak-ng", "", 1.0); }},
      {"speech-dispatcher flite",
       [] { return std::make_unique<SpeechDispatcherEngine>("flite", "", 1.0); }},
  };
  std::printf("%-28s %18s %18s %12s\n", "engine", "first_audio_ms(1st)", "first_audio_ms",
              "gap_ms");
  for (const Contender& contender : contenders) {
    const std::unique_ptr<SpeechEngine> engine = contender.connect();
    const Measure cold = Listen(*engine, sound.Address(), false);
    std::vector<double> firstAudio;
    std::vector<double> gaps;
    for (int round = 0; round < rounds; ++round) {
      const Measure warm = Listen(*engine, sound.Address(), true);
      firstAudio.push_back(warm.firstAudioMs);
      gaps.push_back(warm.gapMs);
    }
    std::printf("%-28s %18.0f %18.0f %12.0f\n", contender.name, cold.firstAudioMs,
                Median(firstAudio), Median(gaps));
  }
  return 0;
}
