// Speaking through the markup mapping and the engine, against calling eSpeak NG
// directly on the same sentences as the book has them; and the text pipeline's
// share of the time. Synthesis goes to memory, so no sound device is needed.
//
//   speech_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Counters: first_sample_ms (from the call to the first audio sample, per
// utterance), utterance_ms, rtf (synthesis time / audio length);
// first_sample_ratio and total_ratio (mapped path / direct call, measured
// alternately on each sentence); pipeline_fraction (text pipeline time /
// synthesis time of the same utterances).
#include <benchmark/benchmark.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "reading/code_page_1252.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "reading/view_text.h"
#include "speech/audio_sink.h"
#include "speech/espeak_engine.h"
#include "speech/markup_tokens.h"
#include "speech/ssml_mapping.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// At least this many sentences from the start of the book's first chapter.
constexpr std::size_t kUtterances = 40;

// The opening paragraphs of the first chapter, as the view's plain text, that
// hold at least kUtterances sentences.
std::string ChapterViewText() {
  std::ifstream in(TARNWELL_BOOK_CHAPTER, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string chapter = ViewTextFromUtf8Lines(utf8).value_or("");
  std::string opening;
  std::size_t sentences = 0;
  for (const std::string_view paragraph : ViewParagraphs(chapter)) {
    if (sentences >= kUtterances) break;
    opening.append(paragraph);
    ReadViewText(paragraph, FullPronunciationTable(), [&](const Utterance&) { ++sentences; });
  }
  return opening;
}

// The reader's text pipeline over the same sentences: abbreviations,
// splitting, the voice element, line breaks and the pronunciation table.
std::size_t RunPipeline(const std::string& viewText) {
  std::size_t made = 0;
  ReadViewText(viewText, FullPronunciationTable(), [&](const Utterance& utterance) {
    benchmark::DoNotOptimize(utterance.markup.data());
    ++made;
  });
  return made;
}

// One utterance as the reader speaks it, and the same sentence as the book
// has it, for the direct call.
struct Sentence {
  std::string markup;  // code page 1252
  std::string plain;   // UTF-8
};

std::vector<Sentence> ChapterSentences(const std::string& viewText) {
  std::vector<Sentence> sentences;
  ReadViewText(viewText, FullPronunciationTable(), [&](const Utterance& utterance) {
    std::string plain;
    for (const MarkupToken& token : TokenizeMarkup(utterance.wrapped)) {
      if (token.kind == MarkupKind::kText) plain += Cp1252ToUtf8(token.text);
    }
    sentences.push_back({utterance.markup, plain});
  });
  return sentences;
}

// Notes when the first sample of each utterance arrives, counted from Arm.
class TimingSink final : public AudioSink {
 public:
  void Arm() {
    start_ = Clock::now();
    first_.reset();
  }
  void Begin(int sampleRate) override { sampleRate_ = sampleRate; }
  void Write(std::span<const std::int16_t> samples) override {
    if (!first_ && !samples.empty()) first_ = Clock::now() - start_;
    sampleCount_ += samples.size();
  }
  void Drain() override { firstTotal_ += first_.value_or(Clock::duration{}); }

  double AudioSeconds() const { return static_cast<double>(sampleCount_) / sampleRate_; }
  Clock::duration FirstTotal() const { return firstTotal_; }

 private:
  int sampleRate_ = 1;
  Clock::time_point start_;
  std::optional<Clock::duration> first_;
  Clock::duration firstTotal_{};
  std::size_t sampleCount_ = 0;
};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State& state, Clock::duration firstTotal, Clock::duration synthesis,
            double audioSeconds, std::size_t utterances) {
  const double runs = static_cast<double>(utterances) * static_cast<double>(state.iterations());
  state.counters["first_sample_ms"] = Ms(firstTotal) / runs;
  state.counters["utterance_ms"] = Ms(synthesis) / runs;
  state.counters["rtf"] = Ms(synthesis) / 1000.0 / audioSeconds;
}

void BM_SpeakThroughMappingAndEngine(benchmark::State& state) {
  const std::vector<Sentence> sentences = ChapterSentences(ChapterViewText());
  auto sink = std::make_unique<TimingSink>();
  TimingSink& timing = *sink;
  EspeakEngine engine(std::move(sink));
  Clock::duration synthesis{};
  for (auto _ : state) {
    for (const Sentence& sentence : sentences) {
      timing.Arm();
      const auto start = Clock::now();
      engine.Speak(sentence.markup, kSpeakIsXml);
      synthesis += Clock::now() - start;
    }
  }
  Report(state, timing.FirstTotal(), synthesis, timing.AudioSeconds(), sentences.size());
}
BENCHMARK(BM_SpeakThroughMappingAndEngine)->Unit(benchmark::kMillisecond);

// The direct call: eSpeak NG's synchronous mode on the plain words, with a
// callback that only counts.
struct DirectRun {
  Clock::time_point start;
  std::optional<Clock::duration> first;
  std::size_t samples = 0;
};
DirectRun* g_direct = nullptr;

int CountSamples(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr && count > 0) {
    if (!g_direct->first) g_direct->first = Clock::now() - g_direct->start;
    g_direct->samples += static_cast<std::size_t>(count);
  }
  return 0;
}

void BM_SynthesizeDirectly(benchmark::State& state) {
  const std::vector<Sentence> sentences = ChapterSentences(ChapterViewText());
  // Loads the library and selects the same voice; then steps aside.
  EspeakEngine engine(std::make_unique<TimingSink>());
  Clock::duration firstTotal{};
  Clock::duration synthesis{};
  std::size_t samples = 0;
  for (auto _ : state) {
    for (const Sentence& sentence : sentences) {
      const std::string& text = sentence.plain;
      DirectRun run{Clock::now(), std::nullopt, 0};
      g_direct = &run;
      espeak_SetSynthCallback(&CountSamples);
      espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
      synthesis += Clock::now() - run.start;
      firstTotal += run.first.value_or(Clock::duration{});
      samples += run.samples;
    }
  }
  g_direct = nullptr;
  Report(state, firstTotal, synthesis, static_cast<double>(samples) / engine.SampleRate(),
         sentences.size());
}
BENCHMARK(BM_SynthesizeDirectly)->Unit(benchmark::kMillisecond);

// Both paths alternately, sentence by sentence, so that both see the same
// load on the machine; the ratios are the figures to watch.
void BM_MappedVersusDirect(benchmark::State& state) {
  const std::vector<Sentence> sentences = ChapterSentences(ChapterViewText());
  auto sink = std::make_unique<TimingSink>();
  TimingSink& timing = *sink;
  EspeakEngine engine(std::move(sink));
  Clock::duration mapped{};
  Clock::duration direct{};
  Clock::duration directFirst{};
  for (auto _ : state) {
    for (const Sentence& sentence : sentences) {
      timing.Arm();
      const auto start = Clock::now();
      engine.Speak(sentence.markup, kSpeakIsXml);
      mapped += Clock::now() - start;

      DirectRun run{Clock::now(), std::nullopt, 0};
      g_direct = &run;
      espeak_SetSynthCallback(&CountSamples);
      espeak_ng_Synthesize(sentence.plain.c_str(), sentence.plain.size() + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
      direct += Clock::now() - run.start;
      directFirst += run.first.value_or(Clock::duration{});
    }
  }
  g_direct = nullptr;
  state.counters["first_sample_ratio"] = Ms(timing.FirstTotal()) / Ms(directFirst);
  state.counters["total_ratio"] = Ms(mapped) / Ms(direct);
}
BENCHMARK(BM_MappedVersusDirect)->Unit(benchmark::kMillisecond);

// The mapping alone, per utterance.
void BM_MapMarkupToSsml(benchmark::State& state) {
  const std::vector<Sentence> sentences = ChapterSentences(ChapterViewText());
  for (auto _ : state) {
    for (const Sentence& sentence : sentences) {
      benchmark::DoNotOptimize(MapMarkupToSsml(sentence.markup));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sentences.size()));
}
BENCHMARK(BM_MapMarkupToSsml)->Unit(benchmark::kMicrosecond);

// The text pipeline (abbreviations, splitting, voice element, pronunciation
// table) for the same sentences, as a fraction of their synthesis.
void BM_PipelineShareOfSynthesis(benchmark::State& state) {
  const std::string view = ChapterViewText();
  const std::vector<Sentence> sentences = ChapterSentences(view);
  EspeakEngine engine(std::make_unique<TimingSink>());
  Clock::duration pipeline{};
  Clock::duration synthesis{};
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(RunPipeline(view));
    pipeline += Clock::now() - start;
    start = Clock::now();
    for (const Sentence& sentence : sentences) engine.Speak(sentence.markup, kSpeakIsXml);
    synthesis += Clock::now() - start;
  }
  state.counters["pipeline_fraction"] = Ms(pipeline) / Ms(synthesis);
  state.counters["pipeline_ms_per_utterance"] =
      Ms(pipeline) / static_cast<double>(sentences.size() * state.iterations());
}
BENCHMARK(BM_PipelineShareOfSynthesis)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwell

BENCHMARK_MAIN();
