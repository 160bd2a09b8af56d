// How the window behaves while it reads aloud, measured on a real display:
// the processor time of the window's thread and of the whole program while a
// reading speaks the novel and while a reading has nothing left to read, and
// the time from an expose of the window during a sentence to its repaint.
// Run it under an X server with a sound server (scripts/measure-responsiveness.sh).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/tarnwell_main.h"
#include "speech/sp_voice.h"

namespace tarnwell {
namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct ProcessorUse {
  double wall = Seconds(CLOCK_MONOTONIC);
  double thread = Seconds(CLOCK_THREAD_CPUTIME_ID);  // call on the window's thread
  double process = Seconds(CLOCK_PROCESS_CPUTIME_ID);

  void Report(const char* what) const {
    const ProcessorUse end;
    const double wallSeconds = end.wall - wall;
    std::printf("%s over %.1f s: window thread %.1f %%, whole program %.1f %% of one core\n", what,
                wallSeconds, 100 * (end.thread - thread) / wallSeconds,
                100 * (end.process - process) / wallSeconds);
  }
};

// Times from each uncovering of the window to the handling of its expose,
// which puts the uncovered part back on the screen.
class RepaintClock : public QObject {
 public:
  explicit RepaintClock(QWindow* watched) { watched->installEventFilter(this); }
  void Uncovered() { uncoveredAt_ = clock_.nsecsElapsed(); }
  std::vector<double> latenciesMs;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && uncoveredAt_ >= 0) {
      latenciesMs.push_back((clock_.nsecsElapsed() - uncoveredAt_) / 1e6);
      uncoveredAt_ = -1;
    }
    return false;
  }

 private:
  QElapsedTimer clock_ = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  qint64 uncoveredAt_ = -1;
};

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Measure() {
  QTemporaryDir settings;
  std::filesystem::current_path(std::filesystem::path(TARNWELL_NOVEL_FILE).parent_path());
  TfTarnwellMain window(ConnectSpeechEngine,
                        std::filesystem::path(settings.path().toStdString()) / "tarnwell.INI");
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  // Reading aloud: ten seconds of speech, then covers and uncovers the view
  // twenty times while sentences are spoken.
  RepaintClock repaints(window.windowHandle());
  QWidget cover;
  cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  cover.setGeometry(window.riched->mapToGlobal(QPoint(0, 0)).x(),
                    window.riched->mapToGlobal(QPoint(0, 0)).y(), 300, 300);
  std::optional<ProcessorUse> reading;
  QTimer::singleShot(2000, [&] { reading.emplace(); });
  QTimer::singleShot(12000, [&] { reading->Report("Reading aloud"); });
  int probes = 0;
  QTimer probe;
  probe.setInterval(400);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (cover.isVisible()) {
      cover.hide();
      repaints.Uncovered();
      if (++probes == 20) {
        probe.stop();
        window.btnStop->click();
      }
    } else {
      cover.show();
    }
  });
  QTimer::singleShot(12500, [&] { probe.start(); });
  window.btnRead->click();  // returns when Stop ends the reading
  std::printf("Expose to repaint during a sentence: median %.2f ms, worst %.2f ms (%zu probes)\n",
              Median(repaints.latenciesMs),
              repaints.latenciesMs.empty()
                  ? -1.0
                  : *std::max_element(repaints.latenciesMs.begin(), repaints.latenciesMs.end()),
              repaints.latenciesMs.size());

  // Nothing left to read: the caret after the book's last line break.
  window.riched->SetSelection(window.riched->TextLength(), 0);
  std::optional<ProcessorUse> idle;
  QTimer::singleShot(500, [&] { idle.emplace(); });
  QTimer::singleShot(5500, [&] {
    idle->Report("A reading with nothing left to read");
    window.btnStop->click();
  });
  window.btnRead->click();
  return 0;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  return tarnwell::Measure();
}
