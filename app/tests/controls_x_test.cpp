// The listener's controls on a real X server: the context menu opened from
// the keyboard at the caret and walked with keys, the status strip as it
// reaches the screen, and a pause heard on a private sound server, where the
// voice must fall silent at once.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <optional>

#include "app/tests/window_fixture.h"
#include "app/tests/x_window_test.h"
#include "app/text_contrast.h"
#include "speech/sp_voice.h"
#include "testing/monitor_recording.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell::test {
namespace {

constexpr char kBook[] =
    "CHAPTER I\r\n"
    "The ferry crossed the river in the grey light of the morning, and the gulls followed it "
    "all the way to the far bank, crying over the water as the mist lifted from the fields.\r\n"
    "The men on the deck said nothing, and the boy watched the town grow small behind them.\r\n"
    "CHAPTER II\r\n"
    "By noon they had reached the mill.\r\n"
    "CHAPTER III\r\n"
    "And they walked him home at last.\r\n";

// The bound: the voice is silent this soon after a pause.
constexpr double kSilentWithinMs = 200;

// Pixels that differ between two images of one size (all of them when the
// sizes differ).
int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

// Pixels of another colour than the background: the drawn text. By colour,
// not lightness, as the window's background is drawn at random and may be as
// dark as the text.
int TextPixels(const QImage& image, const QColor& background) {
  int text = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      text += std::abs(pixel.red() - background.red()) +
                  std::abs(pixel.green() - background.green()) +
                  std::abs(pixel.blue() - background.blue()) >
              24;
    }
  }
  return text;
}

// The pixel of `image` that contrasts most with `background`: the core of a
// glyph, where the text's own colour shows undiluted by smoothing.
QColor MostContrastingPixel(const QImage& image, const QColor& background) {
  QColor most = background;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (ContrastRatio(pixel, background) > ContrastRatio(most, background)) most = pixel;
    }
  }
  return most;
}

}  // namespace

class ControlsXTest : public QObject {
  Q_OBJECT

 private slots:
  // Shift+F10 and the Menu key open the text view's menu at the caret, with
  // the focus on a button; the chapters are chosen there with keys.
  void theKeyboardOpensTheMenuAtTheCaretAndChoosesAChapter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
  }

  void theKeyboardOpensTheMenuAtTheCaretAndChoosesAChapter() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(PositionOf(window, "The men"), 0);
    window.riched->ScrollCaret();
    QVERIFY(window.btnRead->hasFocus());

    PressKey(window, QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key)));
    QMenu* menu = WaitForPopup();
    QVERIFY2(menu != nullptr, "no menu opened");
    const QPoint caret =
        window.riched->Viewport()->mapToGlobal(window.riched->CaretRect().bottomLeft());
    const QRect opened = menu->geometry();
    QVERIFY2((opened.topLeft() - caret).manhattanLength() < 40,
             qPrintable(QString("menu at %1,%2, caret at %3,%4")
                            .arg(opened.left())
                            .arg(opened.top())
                            .arg(caret.x())
                            .arg(caret.y())));

    QVERIFY(DownTo(*menu, "Chapters"));
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* chapters = menu->activeAction()->menu();
    QVERIFY(QTest::qWaitFor([&] { return ActivePopup() == chapters; }, kMenuWaitMs));
    QCOMPARE(chapters->actions().size(), 3);
    QVERIFY(chapters->actions().at(0)->isChecked());  // the chapter the caret is in
    QVERIFY(DownTo(*chapters, "CHAPTER III"));
    QTest::keyClick(chapters, Qt::Key_Return);
    QTRY_COMPARE(window.riched->SelStart(), PositionOf(window, "CHAPTER III"));
    QVERIFY(ActivePopup() == nullptr);
  }

  void ctrlGOpensTheChapters() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    PressKey(window, Qt::CTRL | Qt::Key_G);
    QMenu* chapters = WaitForPopup();
    QVERIFY(chapters != nullptr);
    QVERIFY(DownTo(*chapters, "CHAPTER II"));
    QTest::keyClick(chapters, Qt::Key_Return);
    QTRY_COMPARE(window.riched->SelStart(), PositionOf(window, "CHAPTER II"));
    QCOMPARE(window.FChapter, 2);
  }

  // The strip under the text view shows the status on the screen, inside the
  // window's bottom edge and below every designed control.
  void theStatusStripReachesTheScreen() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(PositionOf(window, "By noon"), 0);
    QTRY_VERIFY(window.statusLine->text().startsWith("Chapter 2 of 3"));
    const QRect strip(window.statusLine->mapToGlobal(QPoint(0, 0)), window.statusLine->size());
    for (QWidget* designed : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (designed == window.statusLine) continue;
      QVERIFY2(!designed->geometry().intersects(window.statusLine->geometry()),
               qPrintable(designed->objectName()));
    }
    QVERIFY(window.statusLine->geometry().bottom() < window.height());
    QVERIFY(window.statusLine->height() >= 20 && window.statusLine->height() <= 25);
    // The screen must show the label as it paints its present text: text
    // pixels alone would pass with a stale "Chapter 1" still on the screen.
    // Both are taken afresh each time, as the standing text may change.
    QImage expected;
    QString label;
    QImage screen;
    int differing = 0;
    // The X server paints when it gets to it; a slow (sanitised) build takes longer.
    const auto differingPixels = [&] {
      label = window.statusLine->text();
      expected = window.statusLine->grab().toImage().convertToFormat(QImage::Format_RGB32);
      screen = GrabScreen();
      differing =
          DifferingPixels(screen.copy(strip).convertToFormat(QImage::Format_RGB32), expected);
      return differing;
    };
    const bool shown = QTest::qWaitFor([&] { return differingPixels() == 0; }, 5000);
    screen.copy(window.frameGeometry()).save(QDir::temp().filePath("tarnwell-status-strip.png"));
    QVERIFY2(
        shown,
        qPrintable(QString("%1 pixels of the strip differ from \"%2\"").arg(differing).arg(label)));
    QVERIFY2(label.startsWith("Chapter 2 of 3"), qPrintable(label));
    const int text = TextPixels(expected, window.palette().color(QPalette::Window));
    QVERIFY2(text > 200, qPrintable(QString("%1 text pixels in the strip").arg(text)));
  }

  // The status text on the screen reads on the window's colour, whichever it
  // is; black text falls short on the dark ones and on teal.
  void theStatusTextContrastsWithTheBackground_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("navy") << QColor(0, 0, 128);
    QTest::newRow("dark red") << QColor(128, 0, 0);
    QTest::newRow("teal") << QColor(0, 128, 128);
    QTest::newRow("charcoal") << QColor(60, 60, 60);
    QTest::newRow("black") << QColor(0, 0, 0);
    QTest::newRow("grey 117") << QColor(117, 117, 117);
    QTest::newRow("grey 118") << QColor(118, 118, 118);
    QTest::newRow("yellow") << QColor(254, 254, 0);
    QTest::newRow("light grey") << QColor(200, 200, 200);
    QTest::newRow("sky") << QColor(120, 180, 240);
  }

  void theStatusTextContrastsWithTheBackground() {
    QFETCH(QColor, background);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, background);
    window.setPalette(colours);
    ShowActive(window);
    window.riched->SetSelection(PositionOf(window, "By noon"), 0);
    QTRY_VERIFY(window.statusLine->text().startsWith("Chapter 2 of 3"));
    const QRect strip(window.statusLine->mapToGlobal(QPoint(0, 0)), window.statusLine->size());
    QImage shown;
    // The X server paints when it gets to it: the text must be there.
    const auto textShown = [&] {
      shown = GrabScreen().copy(strip);
      return TextPixels(shown, background) > 200;
    };
    QVERIFY2(QTest::qWaitFor(textShown, 5000), "no status text on the screen");
    QCOMPARE(shown.pixelColor(shown.width() - 1, shown.height() - 1), background);
    const QColor text = MostContrastingPixel(shown, background);
    const double contrast = ContrastRatio(text, background);
    QVERIFY2(contrast >= kReadableContrast, qPrintable(QString("text %1 on %2: %3:1")
                                                           .arg(text.name(), background.name())
                                                           .arg(contrast, 0, 'f', 2)));
  }

  // A pause silences the voice at once on the sound server, and a resume
  // speaks again.
  void aPauseIsSilentAtOnceAndResumeSpeaksAgain() {
    if (!SoundServerInstalled() || !MonitorRecorderInstalled())
      QSKIP("pulseaudio or pulseaudio-utils is not installed");
    PrivateSoundServer sound;
    QVERIFY(sound.Running());
    const ScopedEnvironment useServer("PULSE_SERVER", sound.Address());
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kBook);
    TfTarnwellMain window([] { return ConnectSpeechEngine(); }, folder.SettingsFile());
    ShowActive(window);
    window.riched->SetSelection(PositionOf(window, "The ferry"), 0);

    MonitorRecording recording(sound.Address());
    QVERIFY(recording.Running());
    std::optional<MonitorRecording::Clock::time_point> pausedAt;
    std::optional<MonitorRecording::Clock::time_point> resumedAt;
    // Well into the long first sentence, then a second of pause.
    QTimer::singleShot(2500, &window, [&] {
      pausedAt = MonitorRecording::Clock::now();
      PressKey(window, Qt::CTRL | Qt::Key_Space);
      QTimer::singleShot(1500, &window, [&] {
        resumedAt = MonitorRecording::Clock::now();
        PressKey(window, Qt::CTRL | Qt::Key_Space);
        QTimer::singleShot(1500, &window, [&] { window.btnStop->click(); });
      });
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends
    QTest::qWait(300);
    QVERIFY(pausedAt && resumedAt);
    const double pausedMs = recording.PositionMs(*pausedAt);
    const double resumedMs = recording.PositionMs(*resumedAt);
    const std::vector<std::int16_t> samples = recording.Stop();
    QVERIFY(boxes.boxes().empty());

    // The resumed sentence starts at once, and the recording's clock is good
    // to some milliseconds: the last half second before the resume is left
    // out. A voice that went on would still be heard up to there.
    const double lastBefore = LastSoundMs(Slice(samples, 0, resumedMs - 500));
    QVERIFY2(lastBefore > 0, "nothing was heard before the pause");
    const double silentAfterMs = lastBefore - pausedMs;
    qInfo("pause to silence: %.0f ms (last sound %.0f ms after the pause)",
          std::max(0.0, silentAfterMs), silentAfterMs);
    QVERIFY2(silentAfterMs < kSilentWithinMs, qPrintable(QString::number(silentAfterMs)));
    QVERIFY2(pausedMs - lastBefore < 300, "the voice was silent well before the pause");
    // Heard again within a second of the resume (looked for from a little
    // before it, for the recording clock's sake).
    const double soundAgain = FirstSoundAfterMs(samples, resumedMs - 200) - 200;
    QVERIFY2(soundAgain > -200 && soundAgain < 1000,
             qPrintable(QString("sound %1 ms after the resume").arg(soundAgain)));
  }
};

}  // namespace tarnwell::test

TARNWELL_X_TEST_MAIN(tarnwell::test::ControlsXTest)
#include "controls_x_test.moc"
