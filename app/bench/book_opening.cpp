// How long the window takes to open a book of the listener's, beside the
// reader's own novel, and the memory it holds then beside a bare Qt window:
// an EPUB of some 1.2 million characters (the novel's paragraphs over and
// over, in chapters) is made here, then each case runs in a process of its
// own, from the start of the window to its first paint with the book shown,
// and on to the paint of the book's last page.
// The target: at most 3 times the novel's time, and at most 200 MB above the
// bare window. Run without arguments; each case is run several times and the
// median time is taken.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tarnwell_main.h"
#include "platform/book_file.h"
#include "speech/sp_voice.h"
#include "testing/file_contents.h"
#include "testing/long_book.h"
#include "testing/process_status.h"
#include "testing/program_run.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

// Shows `window` and runs the events until its `painted` widget has been
// painted: the window is on the screen and takes input.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* painted) { painted->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void WaitForPaint(QWidget& window, QWidget* painted) {
  PaintWatch watch(painted);
  window.show();
  while (!watch.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One case in this process: prints "<milliseconds> <resident kilobytes>".
int RunCase(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string which = argv[1];
  const QTemporaryDir folder;
  const auto settings = fs::path(folder.path().toStdString()) / "tarnwell.INI";
  QElapsedTimer clock;
  clock.start();
  if (which == "--bare") {
    QWidget window;
    window.resize(780, 600);
    WaitForPaint(window, &window);
    const double painted = clock.nsecsElapsed() / 1e6;
    std::printf("%.1f %.1f %ld\n", painted, painted, test::OwnStatusKb("VmRSS"));
    return 0;
  }
  std::optional<fs::path> book;
  if (which == "--book") book = fs::path(argv[2]);
  fs::current_path(fs::path(NOVEL_FILE).parent_path());
  TfTarnwellMain window(ConnectSpeechEngine, SettingsLocation{settings, false}, book);
  WaitForPaint(window, window.riched->Viewport());
  const double painted = clock.nsecsElapsed() / 1e6;
  // Usable: the listener can go to the book's last page at once.
  window.riched->SetSelection(window.riched->TextLength(), 0);
  window.riched->ScrollCaret();
  WaitForPaint(window, window.riched->Viewport());
  std::printf("%.1f %.1f %ld\n", painted, clock.nsecsElapsed() / 1e6, test::OwnStatusKb("VmRSS"));
  return 0;
}

struct Figures {
  double milliseconds = 0;  // to the first paint
  double atTheEnd = 0;      // then to the paint of the book's last page
  double megabytes = 0;
};

Figures Measure(const std::string& self, const std::vector<std::string>& arguments) {
  std::vector<double> times;
  std::vector<double> ends;
  double megabytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<std::string> command = {self};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const test::ProgramResult result = test::RunProgram(command);
    std::istringstream figures(result.output);
    double ms = 0;
    double end = 0;
    long kilobytes = 0;
    if (result.exitCode != 0 || !(figures >> ms >> end >> kilobytes)) {
      std::fprintf(stderr, "%s failed (%d): %s\n", arguments[0].c_str(), result.exitCode,
                   result.errors.c_str());
      std::exit(1);
    }
    times.push_back(ms);
    ends.push_back(end);
    megabytes = std::max(megabytes, kilobytes / 1024.0);
  }
  std::sort(times.begin(), times.end());
  std::sort(ends.begin(), ends.end());
  return {times[times.size() / 2], ends[ends.size() / 2], megabytes};
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  if (argc > 1) return RunCase(argc, argv);

  const QTemporaryDir folder;
  const std::string epub = (fs::path(folder.path().toStdString()) / "long.epub").string();
  test::WriteFile(epub, test::LongNovelEpub(NOVEL_FILE));
  const Book book = LoadBook(epub);
  std::size_t characters = 0;
  for (const RichParagraph& paragraph : book.document.paragraphs) {
    for (const TextRun& run : paragraph.runs) characters += run.text.size();
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const Figures bare = Measure(self, {"--bare"});
  const Figures novel = Measure(self, {"--novel"});
  const Figures longBook = Measure(self, {"--book", epub});
  std::printf(
      "median of %d runs, from the start of the window to its first paint, and on to\n"
      "the paint of the book's last page\n",
      kRuns);
  std::printf("%-36s %12s %12s %10s\n", "", "painted (ms)", "at end (ms)", "RSS (MB)");
  const auto row = [](const std::string& name, const Figures& figures) {
    std::printf("%-36s %12.1f %12.1f %10.1f\n", name.c_str(), figures.milliseconds,
                figures.atTheEnd, figures.megabytes);
  };
  row("bare Qt window", bare);
  row("the novel", novel);
  row("EPUB, " + std::to_string(characters / 1000) + " thousand characters", longBook);
  const double ratio =
      std::max(longBook.milliseconds / novel.milliseconds, longBook.atTheEnd / novel.atTheEnd);
  const double above = longBook.megabytes - bare.megabytes;
  std::printf("time: %.2f x the novel (target at most 3): %s\n", ratio,
              ratio <= 3 ? "met" : "NOT met");
  std::printf("memory: %.1f MB above the bare window (target at most 200): %s\n", above,
              above <= 200 ? "met" : "NOT met");
  return 0;
}
