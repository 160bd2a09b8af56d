// Speaks the whole novel through the real engine into a sink that only counts
// samples, and reports synthesis time, the real-time factor and memory, also
// at each chapter, so that growth over a long reading shows.
//
// usage: whole_book_speech [BOOK.rtf]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/book_file.h"
#include "reading/view_reading.h"
#include "speech/espeak_engine.h"
#include "speech/reading_pauses.h"
#include "testing/process_status.h"
#include "tools/bench/counting_sink.h"

namespace tarnwell {
namespace {}  // namespace
}  // namespace tarnwell

// The engine's speech goes to a sink that only counts samples, so the timings are synthesis alone
// and not playback or file writing.
int main(int argc, char** argv) {
  using namespace tarnwell;
  using Clock = std::chrono::steady_clock;
  // Without an argument the book named by the build is read.
  const std::string bookPath = argc > 1 ? argv[1] : TARNWELL_BOOK_FILE;
  const std::string view = PlainText(LoadBook(bookPath).document);

  auto sink = std::make_unique<CountingSink>();
  // The reference is taken before the sink is moved into the engine: afterwards `sink` is empty,
  // but the object it pointed to lives on inside the engine and keeps counting.
  const CountingSink& counter = *sink;
  EspeakEngine engine(std::move(sink));

  std::printf("%-8s %12s %12s %10s %10s\n", "chapter", "utterances", "synth_s", "audio_s",
              "rss_kb");
  std::int32_t lastChapter = 0;
  std::size_t utterances = 0;
  Clock::duration synthesis{};
  // Each row prints running totals (utterances, synthesis and audio so far), not figures for that
  // chapter alone, along with the resident memory at that moment.
  auto report = [&](std::int32_t chapter) {
    std::printf("%-8d %12zu %12.3f %10.1f %10ld\n", chapter, utterances,
                std::chrono::duration<double>(synthesis).count(), counter.Seconds(),
                test::OwnStatusKb("VmRSS"));
  };
  ReadingPauses pauses;
  const bool ended = ReadViewText(view, FullPronunciationTable(), [&](const Utterance& u) {
    // A row is printed for the chapter just finished before lastChapter moves on, so every
    // chapter's row shows the totals at its end.
    if (u.chapter != lastChapter) {
      report(lastChapter);
      lastChapter = u.chapter;
    }
    // Only SetPauseBeforeNext and Speak are timed, so reading the view text is left out of
    // synth_s.
    const auto start = Clock::now();
    engine.SetPauseBeforeNext(pauses.Before(u.boundary, u.markup));
    engine.Speak(u.markup, kSpeakIsXml);
    synthesis += Clock::now() - start;
    ++utterances;
  });
  // The last chapter has no following change to trigger its row, so it is printed here.
  report(lastChapter);

  const double synthSeconds = std::chrono::duration<double>(synthesis).count();
  std::printf("\nended on the closing words: %s\n", ended ? "yes" : "no");
  std::printf("utterances: %zu\nsynthesis: %.2f s\naudio: %.1f s (%.1f h)\n", utterances,
              synthSeconds, counter.Seconds(), counter.Seconds() / 3600);
  // The real-time factor is synthesis time over audio time: for example, 36 s of synthesis for
  // 3600 s of audio gives 0.0100.
  std::printf("real-time factor: %.4f\npeak memory (VmHWM): %ld kB\n",
              synthSeconds / counter.Seconds(), test::OwnStatusKb("VmHWM"));
  // Exits with 1 when the reading did not reach the closing words.
  return ended ? 0 : 1;
}
