// Read to first audio in the window, a listener's long book beside the
// reader's own novel in one run: the long book is an EPUB of some 1.2 million
// characters (the novel's paragraphs over and over, in chapters), made here.
// Each book is shown in the window, the caret put at a place, Read pressed,
// and the time from the press to the first sound on the monitor of a private
// sound server's null sink is measured, with the time to the window's start
// of the first sentence (its own work, before the voice is given the
// sentence); the reading is stopped once its first sentence has been spoken.
// The places: the start of each book, whose first sentences differ (the long
// book opens with "Chapter 1"); the novel's first paragraph, found again
// near the long book's start; and the paragraph at 80 % of the novel, found
// again from 80 % of the long book. At those two the same sentence is spoken
// in both books and only the book differs.
// The target: no slower in the long book than in the novel, to the first
// sound where the sentence is the same, and in the window's own work at
// every place.
//
//   read_first_audio [ROUNDS]
//
// ROUNDS presses at each place (default 7), and the first press after each
// of 5 openings of each book; the medians are shown. Runs
// offscreen unless a display is set. Needs pulseaudio and pulseaudio-utils;
// the sound server is private and ended when the program ends.
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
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
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using test::MonitorRecording;

// Long enough that the sink has played out and gone idle, as between the end
// of one reading and the next Read.
constexpr int kIdleMs = 400;
constexpr double kDeepPlace = 0.8;
// Times each book is opened for the first press after opening.
constexpr int kOpenings = 5;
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
  bool sameSentence;  // the same first sentence in both books
};

// What one press took, in milliseconds from it.
struct Press {
  double firstSound = -1;      // to the first sound on the monitor; -1 when none came
  double sentenceBegins = -1;  // to the window's start of the first sentence
};

// One window with the book shown; Read pressed once at the first place, then
// at each place `rounds` times. The presses: the first, then by place.
std::vector<std::vector<Press>> PressesToFirstSound(const std::optional<fs::path>& book,
                                                    const std::vector<Place>& places, int rounds,
                                                    const std::string& pulseAddress) {
  using Clock = MonitorRecording::Clock;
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
  std::optional<Clock::time_point> begun;
  QObject::connect(&window, &TfTarnwellMain::PlaceChanged, &window, [&] {
    if (!begun) begun = Clock::now();
    QTimer::singleShot(0, window.btnStop, &QPushButton::click);
  });
  struct Pressed {
    Clock::time_point at;
    std::optional<Clock::time_point> sentenceBegun;
  };
  const auto press = [&](int position) {
    window.riched->SetSelection(position, 0);
    QTest::qWait(kIdleMs);
    begun.reset();
    const Clock::time_point at = Clock::now();
    window.btnRead->click();
    return Pressed{at, begun};
  };
  MonitorRecording recording(pulseAddress);
  // The first press after the book was opened, apart: what the reading
  // prepares once for a book comes here.
  std::vector<std::vector<Pressed>> presses(places.size() + 1);
  presses[0].push_back(press(places.front().position));
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < places.size(); ++i) {
      presses[i + 1].push_back(press(places[i].position));
    }
  }
  QTest::qWait(kIdleMs);
  const std::vector<std::int16_t> samples = recording.Stop();
  std::vector<std::vector<Press>> measured(presses.size());
  for (std::size_t i = 0; i < presses.size(); ++i) {
    for (const Pressed& pressed : presses[i]) {
      Press figures;
      figures.firstSound = test::FirstSoundAfterMs(samples, recording.PositionMs(pressed.at));
      if (pressed.sentenceBegun) {
        figures.sentenceBegins =
            std::chrono::duration<double, std::milli>(*pressed.sentenceBegun - pressed.at).count();
      }
      measured[i].push_back(figures);
    }
  }
  return measured;
}

// Where the paragraph that opens with `opening` starts, looked for from
// `fraction` of the view's text `text`.
int ParagraphOpeningWith(const QString& text, const QString& opening, double fraction) {
  const auto from = static_cast<qsizetype>(text.size() * fraction);
  if (from == 0 && text.startsWith(opening)) return 0;
  const qsizetype found = text.indexOf(QStringLiteral("\r\n") + opening, from);
  if (found < 0) {
    std::fprintf(stderr, "the paragraph \"%s\" is not in the long book\n",
                 opening.toUtf8().constData());
    std::exit(1);
  }
  return static_cast<int>(found + 2);
}

// The places to press Read at in a book whose view's text is `text`: its
// start; the novel's first paragraph, `firstOpening`, found from the start;
// and the paragraph that opens with `deepOpening`, found from 80 %.
std::vector<Place> PlacesIn(const QString& text, const QString& firstOpening,
                            const QString& deepOpening) {
  return {{"start", 0, false},
          {"opening", ParagraphOpeningWith(text, firstOpening, 0), true},
          {"80 %", ParagraphOpeningWith(text, deepOpening, kDeepPlace), true}};
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  const std::unique_ptr<test::PrivateSoundServer> sound = test::StartSoundServerToListenTo();
  if (!sound) return 2;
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
    const QString first = OpeningAt(novelText, 0);
    const QString deep = OpeningAt(novelText, ParagraphStartAfter(novelText, kDeepPlace));
    novelPlaces = PlacesIn(novelText, first, deep);
    const TfTarnwellMain book(ConnectSpeechEngine,
                              SettingsLocation{probeFolder / "book.INI", false}, epub);
    bookPlaces = PlacesIn(book.riched->PlainText(), first, deep);
    std::printf("the novel: %lld characters; the long book: %lld\n",
                static_cast<long long>(novelText.size()),
                static_cast<long long>(book.riched->PlainText().size()));
  }

  auto novel = PressesToFirstSound(std::nullopt, novelPlaces, rounds, sound->Address());
  auto longBook = PressesToFirstSound(epub, bookPlaces, rounds, sound->Address());
  // The first press once more after each of a few more openings, the books
  // in turn, so that its median is one of several too.
  for (int opening = 1; opening < kOpenings; ++opening) {
    novel[0].push_back(PressesToFirstSound(std::nullopt, novelPlaces, 0, sound->Address())[0][0]);
    longBook[0].push_back(PressesToFirstSound(epub, bookPlaces, 0, sound->Address())[0][0]);
  }
  std::printf(
      "Read pressed to the first sound on the monitor, and to the window's start of the\n"
      "first sentence (before the voice is given it), median of %d presses (ms); the\n"
      "first press after the book was opened, at its start, apart (median of %d openings)\n",
      rounds, kOpenings);
  std::printf("%-9s %14s %14s %12s %14s %14s\n", "place", "novel: sound", "long: sound",
              "difference", "novel: begun", "long: begun");
  const auto median = [](const std::vector<Press>& presses, double Press::*figure) {
    std::vector<double> values;
    for (const Press& press : presses) values.push_back(press.*figure);
    return Median(values);
  };
  bool met = true;
  // The rows: the first press after opening, at the start, then each place.
  std::vector<Place> rows = {{"1st press", 0, false}};
  rows.insert(rows.end(), novelPlaces.begin(), novelPlaces.end());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double a = median(novel[i], &Press::firstSound);
    const double b = median(longBook[i], &Press::firstSound);
    const double aBegun = median(novel[i], &Press::sentenceBegins);
    const double bBegun = median(longBook[i], &Press::sentenceBegins);
    std::printf("%-9s %14.1f %14.1f %+12.1f %14.1f %14.1f%s\n", rows[i].name, a, b, b - a, aBegun,
                bBegun, rows[i].sameSentence ? "" : "  (not the same sentence)");
    for (const auto& [name, each] :
         {std::pair{"the novel", novel[i]}, {"long book", longBook[i]}}) {
      std::printf("  %-10s each (sound/begun):", name);
      for (const Press& press : each) {
        std::printf(" %.1f/%.1f", press.firstSound, press.sentenceBegins);
      }
      std::printf("\n");
    }
    met = met && a >= 0 && b >= 0 && bBegun >= 0 && bBegun <= aBegun + kAccuracyMs;
    if (rows[i].sameSentence) met = met && b <= a + kAccuracyMs;
  }
  std::printf(
      "target, no slower in the long book (within %.0f ms; -1 is no sound): %s\n"
      "  (to the first sound where the sentence is the same, the window's own work everywhere)\n",
      kAccuracyMs, met ? "met" : "NOT met");
  return 0;
}
