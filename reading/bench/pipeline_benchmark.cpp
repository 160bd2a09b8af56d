// Cost of the text pipeline per sentence, over the whole novel: abbreviations,
// splitting, the voice element and the pronunciation table, as a reading does.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/book_source.h"
#include "reading/pronunciation_pass.h"
#include "reading/view_reading.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// The novel's source as the view's plain text.
std::string BookViewText() {
  return BookSourceViewText(ReadBookSource(TARNWELL_BOOK_SOURCE_DIR)).value_or("");
}

void BM_WholePipelinePerSentence(benchmark::State& state, const PronunciationTable* table) {
  const std::string view = BookViewText();
  std::int64_t sentences = 0;
  for (auto _ : state) {
    ReadViewText(view, *table, [&](const Utterance& utterance) {
      benchmark::DoNotOptimize(utterance.markup.data());
      ++sentences;
    });
  }
  state.SetItemsProcessed(sentences);
  // Seconds per sentence, printed with a unit prefix: "18.5u" is 18.5 microseconds.
  state.counters["time_per_sentence"] = benchmark::Counter(
      static_cast<double>(sentences), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_WholePipelinePerSentence, full_table, &FullPronunciationTable())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholePipelinePerSentence, listed_only, &ListedPronunciationTable())
    ->Unit(benchmark::kMillisecond);

void BM_PronunciationPassOneSentence(benchmark::State& state) {
  const std::string markup = WrapSentenceInVoice(
      "\"I WAS there--and I tell you, Mister Brown, THE compass is gone!\" cried Jasper.");
  for (auto _ : state) {
    std::int32_t chapter = 0;
    benchmark::DoNotOptimize(ApplyPronunciationRules(markup, chapter));
  }
}
BENCHMARK(BM_PronunciationPassOneSentence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwell

BENCHMARK_MAIN();
