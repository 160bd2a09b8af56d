// Cost of taking every sentence off one long paragraph: it must grow in
// proportion to the paragraph's length (4 k, 16 k and 64 k sentences).
#include <benchmark/benchmark.h>

#include <string>

#include "reading/paragraph_reading.h"

namespace tarnwell {
namespace {

std::string OneWordSentences(std::int64_t count) {
  std::string paragraph;
  for (std::int64_t i = 0; i < count; ++i) paragraph += "Ahoy. ";
  return paragraph + "\r\n";
}

void BM_SentencesOfOneLongParagraph(benchmark::State& state) {
  const std::string paragraph = OneWordSentences(state.range(0));
  for (auto _ : state) {
    ParagraphReading reading(paragraph);
    while (reading.HasMoreSentences()) benchmark::DoNotOptimize(reading.TakeWrappedSentence());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SentencesOfOneLongParagraph)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tarnwell

BENCHMARK_MAIN();
