// Read to first audio in the window, a listener's long book beside the
// reader's own novel in one run: the long book is an EPUB of some 1.2 million
// characters (the novel's paragraphs over and over, in chapters), made here.
// Each book is shown in the window, the caret put at a place, Read pressed,
// and the time from the press to the first sound on the monitor of a private
// sound server's null sink is measured; the reading is stopped once its first
// sentence has been spoken. The places: the start of the book, and the
// paragraph at 80 % of the novel, found again at 80 % of the long book, so
// that the same sentence is spoken in both and only the book differs.
// The target: no slower in the long book than in the novel.
//
//   read_first_audio [ROUNDS]
//
// ROUNDS presses at each place (default 5); the median is shown. Runs
// offscreen unless a display is set. Needs pulseaudio and pulseaudio-utils;
// the sound server is private and ended when the program ends.
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tarnwell_main.h"
#include "speech/sp_voice.h"
#include "testing/file_contents.h"
#include "testing/long_book.h"
#include "testing/monitor_recording.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using test::MonitorRecording;

// Long enough that the sink has played out and gone idle, as between the end
// of one reading and the next Read.
constexpr int kIdleMs = 400;
constexpr double kDeepPlace = 0.8;
// How far apart two medians may be and still count as the same: the
// recording places a moment to within a millisecond or two.
constexpr double kAccuracyMs = 3;

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Where the first paragraph with text at or after `fraction` of the view's
// text starts.
int ParagraphStartAfter(const QString& text, double fraction) {
  qsizetype lineBreak = text.indexOf(QStringLiteral("\r\n"), text.size() * fraction);
  while (lineBreak >= 0 && text.mid(lineBreak + 2, 2) == QStringLiteral("\r\n")) lineBreak += 2;
  return lineBreak < 0 ? 0 : static_cast<int>(lineBreak + 2);
}

// The opening of the paragraph at `start`: enough to find it again.
QString OpeningAt(const QString& text, int start) {
  const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
  return text.mid(start, std::min<qsizetype>(60, (end < 0 ? text.size() : end) - start));
}

struct Place {
  const char* name;
  int position;
};

// One window with the book shown; Read pressed at each place `rounds` times.
// Milliseconds from each press to the first sound, by place.
std::vector<std::vector<double>> PressesToFirstSound(const std::optional<fs::path>& book,
                                                     const std::vector<Place>& places, int rounds,
                                                     const std::string& pulseAddress) {
  const test::TestFolder folder("read_first_audio");
  TfTarnwellMain window(ConnectSpeechEngine, SettingsLocation{folder / "tarnwell.INI", false},
                        book);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the window was not shown\n");
    std::exit(1);
  }
  // Stop once the first sentence has begun: it is spoken to its end, then
  // the reading ends and Read returns.
  QObject::connect(&window, &TfTarnwellMain::PlaceChanged, &window,
                   [&] { QTimer::singleShot(0, window.btnStop, &QPushButton::click); });
  const auto press = [&](int position) {
    window.riched->SetSelection(position, 0);
    QTest::qWait(kIdleMs);
    const auto pressed = MonitorRecording::Clock::now();
    window.btnRead->click();
    return pressed;
  };
  // The window's voice has spoken once before the presses measured, as in a
  // window that has been open a while.
  press(places.front().position);

  MonitorRecording recording(pulseAddress);
  std::vector<std::vector<MonitorRecording::Clock::time_point>> presses(places.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < places.size(); ++i) presses[i].push_back(press(places[i].position));
  }
  QTest::qWait(kIdleMs);
  const std::vector<std::int16_t> samples = recording.Stop();
  std::vector<std::vector<double>> firstMs(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (const auto pressed : presses[i]) {
      firstMs[i].push_back(test::FirstSoundAfterMs(samples, recording.PositionMs(pressed)));
    }
  }
  return firstMs;
}

// The places to press Read at in a book whose view's text is `text`: its
// start, and the paragraph that opens with `deepOpening` found from 80 %.
std::vector<Place> PlacesIn(const QString& text, const QString& deepOpening) {
  const auto from = static_cast<qsizetype>(text.size() * kDeepPlace);
  qsizetype deep = text.indexOf(QStringLiteral("\r\n") + deepOpening, from);
  if (deep < 0) {
    std::fprintf(stderr, "the paragraph \"%s\" is not in the long book\n",
                 deepOpening.toUtf8().constData());
    std::exit(1);
  }
  return {{"start", 0}, {"80 %", static_cast<int>(deep + 2)}};
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  if (!test::SoundServerInstalled() || !test::MonitorRecorderInstalled()) {
    std::fprintf(stderr, "needs pulseaudio and pulseaudio-utils\n");
    return 2;
  }
  test::PrivateSoundServer sound;
  if (!sound.Running()) {
    std::fprintf(stderr, "the private sound server did not start\n");
    return 1;
  }
  const test::ScopedEnvironment pulse("PULSE_SERVER", sound.Address());
  QApplication application(argc, argv);
  const test::TestFolder folder("read_first_audio_book");
  const fs::path epub = folder / "long.epub";
  test::WriteFile(epub, test::LongNovelEpub(NOVEL_FILE));
  fs::current_path(fs::path(NOVEL_FILE).parent_path());

  // The deep paragraph is chosen in the novel, then found in the long book.
  std::vector<Place> novelPlaces;
  std::vector<Place> bookPlaces;
  {
    const test::TestFolder probeFolder("read_first_audio_probe");
    const TfTarnwellMain novel(ConnectSpeechEngine,
                               SettingsLocation{probeFolder / "tarnwell.INI", false});
    const QString novelText = novel.riched->PlainText();
    const QString opening = OpeningAt(novelText, ParagraphStartAfter(novelText, kDeepPlace));
    novelPlaces = PlacesIn(novelText, opening);
    const TfTarnwellMain book(ConnectSpeechEngine,
                              SettingsLocation{probeFolder / "book.INI", false}, epub);
    bookPlaces = PlacesIn(book.riched->PlainText(), opening);
    std::printf("the novel: %lld characters; the long book: %lld\n",
                static_cast<long long>(novelText.size()),
                static_cast<long long>(book.riched->PlainText().size()));
  }

  const auto novel = PressesToFirstSound(std::nullopt, novelPlaces, rounds, sound.Address());
  const auto longBook = PressesToFirstSound(epub, bookPlaces, rounds, sound.Address());
  std::printf("Read pressed to the first sound on the monitor, median of %d presses (ms)\n",
              rounds);
  std::printf("%-10s %12s %12s %12s\n", "place", "the novel", "long book", "difference");
  bool met = true;
  for (std::size_t i = 0; i < novelPlaces.size(); ++i) {
    const double a = Median(novel[i]);
    const double b = Median(longBook[i]);
    std::printf("%-10s %12.1f %12.1f %+12.1f\n", novelPlaces[i].name, a, b, b - a);
    for (const auto& [name, each] :
         {std::pair{"the novel", novel[i]}, {"long book", longBook[i]}}) {
      std::printf("  %-10s each:", name);
      for (const double ms : each) std::printf(" %.1f", ms);
      std::printf("\n");
    }
    met = met && a >= 0 && b >= 0 && b <= a + kAccuracyMs;
  }
  std::printf("target, no slower in the long book (within %.0f ms; -1 is no sound): %s\n",
              kAccuracyMs, met ? "met" : "NOT met");
  return 0;
}
