// Cost of the text pipeline per sentence, over the whole novel: abbreviations,
// splitting, the voice element and the pronunciation table, as a reading does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pronunciation_pass.h"
#include "view_reading.h"
#include "view_text.h"
#include "voice_wrap.h"

namespace tarnwell {
namespace {

// The novel's source as the view's plain text: one paragraph per line.
std::string BookViewText() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TARNWELL_BOOK_SOURCE_DIR)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // chapter-01 ... chapter-42, then front
  std::string utf8;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    utf8.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    utf8.push_back('\n');
  }
  return ViewTextFromUtf8Lines(utf8).value_or("");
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
