// Every built-in voice side by side on chapter 1, as the reader speaks it:
// the time from Speak to the first audio sample of each utterance (median and
// 90th percentile), synthesis speed (audio seconds per second of one core),
// and the pace in words a minute, pauses included.
//
//   built_in_voices [VOICE...]        (default: the eSpeak NG default and every Flite voice)
//
// Synthesis goes to a sink that only notes the time, so no sound device is
// needed and nothing but synthesis is measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "reading/view_text.h"
#include "speech/audio_sink.h"
#include "speech/built_in_engine.h"
#include "speech/flite_engine.h"
#include "speech/listener_choices.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first sample of an utterance arrives and counts the rest.
class TimingSink final : public AudioSink {
 public:
  void Begin(int sampleRate) override {
    sampleRate_ = sampleRate;
    first_.reset();
  }
  void Write(std::span<const std::int16_t> samples) override {
    if (!first_ && !samples.empty()) first_ = Clock::now();
    samples_ += samples.size();
  }
  void Drain() override {}

  std::optional<Clock::time_point> first_;
  int sampleRate_ = 0;
  std::uint64_t samples_ = 0;
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

std::size_t WordCount(const std::string& text) {
  std::istringstream words(text);
  return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(words),
                                                std::istream_iterator<std::string>()));
}

void Measure(const std::string& voice, const std::vector<std::string>& utterances,
             std::size_t words) {
  auto sink = std::make_unique<TimingSink>();
  TimingSink& timing = *sink;
  std::unique_ptr<SpeechEngine> engine = MakeBuiltInEngine(voice, std::move(sink));
  engine->SetListenerChoices({voice, kNormalRatePercent});
  engine->Speak(utterances.front(), kSpeakIsXml);  // loads the voice
  timing.samples_ = 0;

  std::vector<double> firstMs;
  const double cpuStart = CpuSeconds();
  for (const std::string& utterance : utterances) {
    const Clock::time_point start = Clock::now();
    engine->Speak(utterance, kSpeakIsXml);
    if (timing.first_) {
      firstMs.push_back(std::chrono::duration<double, std::milli>(*timing.first_ - start).count());
    }
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double audioSeconds = static_cast<double>(timing.samples_) / timing.sampleRate_;
  std::printf("%-14s %9.1f %9.1f %10.0fx %10.0f\n",
              voice.empty() ? "en-us (eSpeak)" : voice.c_str(), Percentile(firstMs, 0.5),
              Percentile(firstMs, 0.9), audioSeconds / cpu,
              static_cast<double>(words) / (audioSeconds / 60));
}

int Run(int argc, char** argv) {
  std::ifstream in(TARNWELL_BOOK_CHAPTER, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string chapter = ViewTextFromUtf8Lines(utf8).value_or("");
  std::vector<std::string> utterances;
  ReadViewText(chapter, FullPronunciationTable(),
               [&](const Utterance& utterance) { utterances.push_back(utterance.markup); });
  if (utterances.empty()) {
    std::fprintf(stderr, "built_in_voices: chapter 1 has no utterances\n");
    return 1;
  }
  std::vector<std::string> voices(argv + 1, argv + argc);
  if (voices.empty()) {
    voices.emplace_back("");
    for (const VoiceOption& voice : FliteVoiceOptions()) voices.push_back(voice.id);
  }
  std::printf("chapter 1: %zu utterances, %zu words\n", utterances.size(), WordCount(utf8));
  std::printf("%-14s %9s %9s %11s %10s\n", "voice", "first ms", "p90 ms", "synthesis", "words/min");
  for (const std::string& voice : voices) Measure(voice, utterances, WordCount(utf8));
  return 0;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  return tarnwell::Run(argc, argv);
}
