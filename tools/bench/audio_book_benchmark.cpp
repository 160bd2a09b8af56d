// The whole novel exported as an audio book with one and with two workers,
// against speaking it into a sink that only counts samples, in the same run
// and in turns, so that every figure meets the same load on the machine.
// Reports the wall times and their ratios, the speed against real time, the
// file size per hour of audio and the memory of the export and its workers,
// chapter by chapter.
//
// usage: audio_book_benchmark [--rounds N] [--bitrate K] [--voice ID] [BOOK.rtf]
//
// --voice: a built-in voice's id (default: the book's own voice).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "speech/built_in_engine.h"
#include "speech/listener_choices.h"
#include "tools/bench/counting_sink.h"
#include "tools/export/audio_book_export.h"
#include "tools/export/audio_book_plan.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process and of its ended children, in seconds: the
// work itself, which the load on the machine does not change.
double ProcessorSeconds() {
  double seconds = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    ::getrusage(who, &usage);
    for (const timeval& time : {usage.ru_utime, usage.ru_stime}) {
      seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    }
  }
  return seconds;
}

// Wall and processor time of one step.
struct Timing {
  double wall = 0;
  double processor = 0;
};

template <typename Step>
Timing Time(Step step) {
  const double processor = ProcessorSeconds();
  const auto start = Clock::now();
  step();
  return {SecondsSince(start), ProcessorSeconds() - processor};
}

// Speaks every utterance of the plan into a counting sink, in a process of its
// own (one engine per process, and the export's workers must not inherit it).
// Returns the length of the speech in seconds.
double SpeakToNullSink(const AudioBookPlan& plan, const std::string& voice) {
  int pipe[2];
  if (::pipe(pipe) != 0) std::exit(1);
  const pid_t child = ::fork();
  if (child == 0) {
    auto sink = std::make_unique<CountingSink>();
    const CountingSink& counter = *sink;
    const std::unique_ptr<SpeechEngine> engine = std::make_unique<BuiltInEngine>(std::move(sink));
    const std::optional<ListenerChoices> choices =
        ChoicesByVoiceName(engine->ListenerVoices(), voice, kNormalRatePercent);
    if (!choices) std::exit(2);
    engine->SetListenerChoices(*choices);
    int chapterPauseMs = 0;  // the pause that ends the chapter before
    for (const PlannedChapter& chapter : plan.chapters) {
      for (const TimedUtterance& utterance : chapter.utterances) {
        engine->SetPauseBeforeNext(std::exchange(chapterPauseMs, 0) + utterance.pauseBeforeMs);
        engine->Speak(utterance.markup, kSpeakIsXml);
      }
      chapterPauseMs = chapter.pauseAfterMs;
    }
    const double seconds = counter.Seconds();
    (void)!::write(pipe[1], &seconds, sizeof seconds);
    ::_exit(0);
  }
  ::close(pipe[1]);
  double audioSeconds = 0;
  if (::read(pipe[0], &audioSeconds, sizeof audioSeconds) != sizeof audioSeconds) std::exit(1);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return audioSeconds;
}

ExportReport Export(const AudioBookPlan& plan, int jobs, int bitrate, const std::string& voice,
                    const fs::path& folder) {
  ExportSettings settings;
  settings.speech.voice = voice;
  settings.target = folder / ("jobs" + std::to_string(jobs) + ".opus");
  settings.jobs = jobs;
  settings.bitrateKbps = bitrate;
  settings.replace = true;
  ExportObserver quiet;
  ExportReport report = ExportAudioBook(plan, settings, quiet);
  fs::remove(settings.target);
  return report;
}

double Median(std::vector<Timing> timings, double Timing::*part) {
  std::vector<double> values;
  for (const Timing& timing : timings) values.push_back(timing.*part);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintChapters(const ExportReport& report) {
  std::printf("\n%-14s %10s %12s %12s\n", "chapter", "audio_s", "worker_kb", "export_kb");
  for (const ChapterReport& chapter : report.chapters) {
    std::printf("%-14s %10.1f %12ld %12ld\n", chapter.name.c_str(),
                static_cast<double>(chapter.frames) * 0.02, chapter.workerPeakKb, chapter.exportKb);
  }
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  int rounds = 1;
  int bitrate = 24;
  std::string voice;
  std::string bookPath = TARNWELL_BOOK_FILE;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--bitrate" && i + 1 < argc) {
      bitrate = std::atoi(argv[++i]);
    } else if (argument == "--voice" && i + 1 < argc) {
      voice = argv[++i];
    } else {
      bookPath = argument;
    }
  }
  const AudioBookPlan plan = PlanBookFile(bookPath, BookFileKinds::kRegularFile, kBookTextLimit);
  std::string pattern = (fs::temp_directory_path() / "tarnwell-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());

  std::vector<Timing> nullTimes, oneTimes, twoTimes;
  double audioSeconds = 0;
  ExportReport one, two;
  const auto speakToNull = [&] {
    nullTimes.push_back(Time([&] { audioSeconds = SpeakToNullSink(plan, voice); }));
  };
  const auto exportOne = [&] {
    oneTimes.push_back(Time([&] { one = Export(plan, 1, bitrate, voice, folder); }));
  };
  const auto exportTwo = [&] {
    twoTimes.push_back(Time([&] { two = Export(plan, 2, bitrate, voice, folder); }));
  };
  for (int round = 0; round < rounds; ++round) {
    // Every other round in the opposite order, so that neither end of a
    // round is always the same step.
    if (round % 2 == 0) {
      speakToNull(), exportOne(), exportTwo();
    } else {
      exportTwo(), exportOne(), speakToNull();
    }
    std::printf("round %d: null sink %.1f s, --jobs 1 %.1f s, --jobs 2 %.1f s (wall)\n", round + 1,
                nullTimes.back().wall, oneTimes.back().wall, twoTimes.back().wall);
    std::fflush(stdout);
  }
  fs::remove_all(folder);

  const double null = Median(nullTimes, &Timing::wall);
  const double jobs1 = Median(oneTimes, &Timing::wall);
  const double jobs2 = Median(twoTimes, &Timing::wall);
  const double exported = static_cast<double>(two.frames) * 0.02;
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  long workerMin = 0, workerMax = 0;
  for (const ChapterReport& chapter : two.chapters) {
    workerMin = workerMin ? std::min(workerMin, chapter.workerPeakKb) : chapter.workerPeakKb;
    workerMax = std::max(workerMax, chapter.workerPeakKb);
  }

  std::printf("\nvoice: %s\n", voice.empty() ? "the book's own" : voice.c_str());
  std::printf("chapters: %zu, utterances spoken to the closing words: %s\n", plan.chapters.size(),
              plan.endsOnClosingWords ? "yes" : "no");
  std::printf("audio: %.1f s (%.2f h) exported, %.1f s into the null sink\n", exported,
              exported / 3600, audioSeconds);
  std::printf("median of %d round(s), wall time and processor time:\n", rounds);
  std::printf("  null sink          %8.1f s  %8.1f s cpu\n", null,
              Median(nullTimes, &Timing::processor));
  std::printf(
      "  --jobs 1           %8.1f s  %8.1f s cpu  = %5.2f x null sink  (%6.1f x real time)\n",
      jobs1, Median(oneTimes, &Timing::processor), jobs1 / null, exported / jobs1);
  std::printf(
      "  --jobs 2           %8.1f s  %8.1f s cpu  = %5.2f x null sink  (%6.1f x real time)\n",
      jobs2, Median(twoTimes, &Timing::processor), jobs2 / null, exported / jobs2);
  std::printf("  --jobs 2 / --jobs 1  %.3f\n", jobs2 / jobs1);
  std::printf("file: %.2f MB at %d kbit/s, %.2f MB per hour of audio\n",
              static_cast<double>(two.bytes) / 1e6, bitrate,
              static_cast<double>(two.bytes) / 1e6 / (exported / 3600));
  std::printf("peak memory: export %ld kB, workers %ld to %ld kB\n", self.ru_maxrss, workerMin,
              workerMax);
  PrintChapters(two);
  return plan.endsOnClosingWords ? 0 : 1;
}
