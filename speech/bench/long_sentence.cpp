// The default voice on one long sentence without punctuation, as a book
// whose lines have none may hold: how long until its first sound, how much
// memory the speaking takes, and how long a Cancel (what Pause and Stop do)
// takes to end it. Speaks into memory that keeps nothing, on a thread of its
// own, and cancels it a few seconds into its sound.
//
//   long_sentence [KILOBYTES] [SECONDS]
//
// KILOBYTES of text (10 by default); SECONDS of sound before the Cancel (5 by
// default; 0 speaks the whole sentence). Prints first_audio_ms,
// cancel_return_ms, audio_s and peak_growth_mb (the peak resident memory
// above what the process held before the sentence).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "speech/flite_engine.h"
#include "testing/process_status.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// Counts the samples and notes when the first came.
class CountingSink final : public AudioSink {
 public:
  void Begin(int) override {}
  void Write(std::span<const std::int16_t> samples) override {
    if (written == 0) firstAt = Clock::now();
    written += samples.size();
  }
  void Drain() override {}

  std::atomic<std::size_t> written{0};
  Clock::time_point firstAt;
};

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const long kilobytes = argc > 1 ? std::atol(argv[1]) : 10;
  const double cancelAfterS = argc > 2 ? std::atof(argv[2]) : 5;
  std::string sentence = R"(<VOICE REQUIRED="Name=Microsoft Sam">The)";
  static const char* const kWords[] = {"grey", "ferry", "crossed", "over", "a", "wide", "river"};
  for (std::size_t i = 0; sentence.size() < static_cast<std::size_t>(kilobytes) * 1000; ++i) {
    sentence += ' ';
    sentence += kWords[i % 7];
  }
  sentence += ".</VOICE>";

  auto sink = std::make_unique<CountingSink>();
  CountingSink& counting = *sink;
  FliteEngine engine(std::move(sink));
  engine.Speak(R"(<VOICE REQUIRED="Name=Microsoft Sam">Loaded.</VOICE>)", kSpeakIsXml);
  counting.written = 0;
  const long before = test::OwnStatusKb("VmRSS");

  std::atomic<bool> done{false};
  Clock::time_point returnedAt;
  const auto start = Clock::now();
  std::thread speaking([&] {
    engine.Speak(sentence, kSpeakIsXml);
    returnedAt = Clock::now();
    done = true;
  });
  const auto cancelAfterSamples = static_cast<std::size_t>(cancelAfterS * FliteEngine::kSampleRate);
  while (!done && (cancelAfterS <= 0 || counting.written < cancelAfterSamples)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto cancelledAt = Clock::now();
  const bool cancelled = !done;
  if (cancelled) engine.Cancel();
  speaking.join();

  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  std::printf("first_audio_ms %.0f\n", counting.written > 0 ? ms(counting.firstAt - start) : -1.0);
  std::printf("cancel_return_ms %.0f\n", cancelled ? ms(returnedAt - cancelledAt) : -1.0);
  std::printf("audio_s %.1f\n", static_cast<double>(counting.written) / FliteEngine::kSampleRate);
  std::printf("peak_growth_mb %.1f\n",
              static_cast<double>(test::OwnStatusKb("VmHWM") - before) / 1024);
  return 0;
}
