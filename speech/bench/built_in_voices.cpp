// Every built-in voice side by side on chapter 1, as the reader speaks it at
// 1.0x: the time from Speak to the first audio sample of each utterance
// (median and 90th percentile), synthesis speed (audio seconds per second of
// one core), and the pace in words a minute with the reader's pauses between
// utterances included. For the pace table (speech/voice_pace.cpp) it also
// prints each voice's pace in force and the pace that would give a chapter of
// 168 words a minute: the pauses keep their length, the speech alone follows
// the pace. The "speech only" column is the words the reader's estimate of a
// reading's time counts (SpokenWords) over the time less those pauses: the
// table's words a minute.
//
//   built_in_voices [VOICE...]
//
// The default voices are every eSpeak NG voice file the reader offers (its
// variants share the file's pace) and every Flite voice. Synthesis goes to a
// sink that only notes the time, so no sound device is needed and nothing but
// synthesis is measured.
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
#include "reading/view_text.h"
#include "speech/audio_sink.h"
#include "speech/built_in_engine.h"
#include "speech/espeak_engine.h"
#include "speech/flite_engine.h"
#include "speech/listener_choices.h"
#include "speech/markup_tokens.h"
#include "speech/memory_audio_sink.h"
#include "speech/reading_pauses.h"
#include "speech/reading_time.h"
#include "speech/voice_pace.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first sound of an utterance arrives and counts every sample.
class TimingSink final : public AudioSink {
 public:
  void Begin(int sampleRate) override {
    sampleRate_ = sampleRate;
    first_.reset();
  }
  void Write(std::span<const std::int16_t> samples) override {
    // The reader's pause before the sound is exact silence.
    if (!first_ && std::any_of(samples.begin(), samples.end(), [](auto s) { return s != 0; })) {
      first_ = Clock::now();
    }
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

// A narrator's pace: the middle of 160 to 175 words a minute.
constexpr double kTargetWordsPerMinute = 168;

// Silence the reader keeps whatever the voice's pace: the pauses between
// utterances and the silence elements inside them, in seconds at 1.0x.
double FixedSilenceSeconds(const std::vector<TimedUtterance>& utterances) {
  double milliseconds = 0;
  for (const TimedUtterance& utterance : utterances) {
    milliseconds += utterance.pauseBeforeMs;
    int all = 0;
    for (const MarkupToken& token : TokenizeMarkup(utterance.markup)) {
      if (token.kind == MarkupKind::kSilence) all += token.milliseconds;
    }
    const EdgeSilences edges = EdgeSilencesOf(utterance.markup);
    milliseconds += all - edges.leadingMs - edges.trailingMs;
  }
  return milliseconds / 1000;
}

double SpokenWordsOf(const std::vector<TimedUtterance>& utterances) {
  double words = 0;
  for (const TimedUtterance& utterance : utterances) words += SpokenWords(utterance.markup);
  return words;
}

void Measure(const std::string& voice, const std::vector<TimedUtterance>& utterances,
             std::size_t words) {
  auto sink = std::make_unique<TimingSink>();
  TimingSink& timing = *sink;
  std::unique_ptr<SpeechEngine> engine = std::make_unique<BuiltInEngine>(std::move(sink));
  engine->SetListenerChoices({voice, kNormalRatePercent});
  engine->Speak(utterances.front().markup, kSpeakIsXml);  // loads the voice
  timing.samples_ = 0;

  std::vector<double> firstMs;
  const double cpuStart = CpuSeconds();
  for (const TimedUtterance& utterance : utterances) {
    engine->SetPauseBeforeNext(utterance.pauseBeforeMs);
    const Clock::time_point start = Clock::now();
    engine->Speak(utterance.markup, kSpeakIsXml);
    if (timing.first_) {
      firstMs.push_back(std::chrono::duration<double, std::milli>(*timing.first_ - start).count());
    }
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double audioSeconds = static_cast<double>(timing.samples_) / timing.sampleRate_;
  const double fixed = FixedSilenceSeconds(utterances);
  // The book's own voice is rms.
  const int pace = NormalPacePercent(voice.empty() ? kDefaultFliteVoice : voice);
  // The speech part scales with 1/pace; the fixed silence does not.
  const double targetSeconds = static_cast<double>(words) * 60 / kTargetWordsPerMinute;
  const double paceForTarget = pace * (audioSeconds - fixed) / (targetSeconds - fixed);
  std::printf("%-16s %9.1f %9.1f %10.0fx %10.0f %12.0f %9.0f %10d %9.0f\n",
              voice.empty() ? "book's own" : voice.c_str(), Percentile(firstMs, 0.5),
              Percentile(firstMs, 0.9), audioSeconds / cpu,
              static_cast<double>(words) / (audioSeconds / 60),
              SpokenWordsOf(utterances) / ((audioSeconds - fixed) / 60), audioSeconds, pace,
              paceForTarget);
}

// The eSpeak NG voice files the reader offers, each alone, then the Flite voices.
std::vector<std::string> DefaultVoices() {
  std::vector<std::string> voices;
  {
    const EspeakEngine espeak(std::make_unique<MemoryAudioSink>());
    for (const VoiceOption& voice : espeak.ListenerVoices()) {
      if (voice.id.find('+') == std::string::npos) voices.push_back(voice.id);
    }
  }
  for (const VoiceOption& voice : FliteVoiceOptions()) voices.push_back(voice.id);
  return voices;
}

int Run(int argc, char** argv) {
  std::ifstream in(TARNWELL_BOOK_CHAPTER, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string chapter = ViewTextFromUtf8Lines(utf8).value_or("");
  const std::vector<TimedUtterance> utterances = TimedReading(chapter, FullPronunciationTable());
  if (utterances.empty()) {
    std::fprintf(stderr, "built_in_voices: chapter 1 has no utterances\n");
    return 1;
  }
  std::vector<std::string> voices(argv + 1, argv + argc);
  if (voices.empty()) voices = DefaultVoices();
  std::printf("chapter 1: %zu utterances, %zu words, %.1f s of the reader's own silence at 1.0x\n",
              utterances.size(), WordCount(utf8), FixedSilenceSeconds(utterances));
  std::printf("%-16s %9s %9s %11s %10s %12s %9s %10s %9s\n", "voice", "first ms", "p90 ms",
              "synthesis", "words/min", "speech only", "seconds", "pace %", "for 168");
  for (const std::string& voice : voices) Measure(voice, utterances, WordCount(utf8));
  return 0;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  return tarnwell::Run(argc, argv);
}
