// How fast `tarnwell-pipeline --plain` reads a book and prints its text: a
// listener's long EPUB (some 1.2 million characters, the novel's paragraphs
// over and over in chapters, made here) beside the reader's own novel, in
// one run. Each is run as the user runs it, a process of its own whose output
// is read to its end; the figures are the text printed (UTF-8 bytes) per
// second of wall time and per second of the program's processor time, the
// median of several runs. The target for the long book: at least 20 MB/s.
//
//   pipeline_plain_speed [RUNS [BOOK]]
//
// RUNS defaults to 7; with BOOK the long book is also written there, for
// timing or profiling the program on it by hand.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_contents.h"
#include "testing/long_book.h"
#include "testing/program_run.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

constexpr double kTargetMegabytesPerSecond = 20;

struct Figures {
  std::size_t bytesOut = 0;
  double wallSeconds = 0;       // median
  double processorSeconds = 0;  // median, user and system
};

double ChildrenProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

Figures Measure(const fs::path& book, int runs) {
  Figures figures;
  std::vector<double> wall;
  std::vector<double> processor;
  for (int run = 0; run < runs; ++run) {
    const double processorBefore = ChildrenProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const test::ProgramResult result =
        test::RunProgram({TARNWELL_PIPELINE_EXE, "--plain", book.string()});
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    processor.push_back(ChildrenProcessorSeconds() - processorBefore);
    if (result.exitCode != 0 || result.output.empty()) {
      std::fprintf(stderr, "tarnwell-pipeline --plain %s failed (%d): %s\n", book.c_str(),
                   result.exitCode, result.errors.c_str());
      std::exit(1);
    }
    figures.bytesOut = result.output.size();
  }
  figures.wallSeconds = Median(wall);
  figures.processorSeconds = Median(processor);
  return figures;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const test::TestFolder folder("pipeline_plain_speed");
  const fs::path epub = folder.path() / "long.epub";
  const std::string bytes = test::LongNovelEpub(TARNWELL_BOOK_FILE);
  test::WriteFile(epub, bytes);
  if (argc > 2) test::WriteFile(argv[2], bytes);

  const Figures novel = Measure(TARNWELL_BOOK_FILE, runs);
  const Figures longBook = Measure(epub, runs);
  std::printf(
      "tarnwell-pipeline --plain, median of %d runs; MB/s = text out (10^6 bytes) per\n"
      "second of wall time, and per second of processor time\n",
      runs);
  std::printf("%-24s %12s %10s %10s %12s %12s\n", "", "text out (B)", "wall (ms)", "cpu (ms)",
              "MB/s wall", "MB/s cpu");
  const auto row = [](const char* name, const Figures& f) {
    std::printf("%-24s %12zu %10.1f %10.1f %12.1f %12.1f\n", name, f.bytesOut, f.wallSeconds * 1e3,
                f.processorSeconds * 1e3, f.bytesOut / f.wallSeconds / 1e6,
                f.bytesOut / f.processorSeconds / 1e6);
  };
  row("the novel (RTF)", novel);
  row("long book (EPUB)", longBook);
  const double speed = longBook.bytesOut / longBook.wallSeconds / 1e6;
  std::printf("long book: %.1f MB/s of wall time (target at least %.0f): %s\n", speed,
              kTargetMegabytesPerSecond, speed >= kTargetMegabytesPerSecond ? "met" : "NOT met");
  return 0;
}
