// The tint of the sentence being spoken as it reaches the screen of a real X
// server, over the selected paragraph, whether or not the view has the focus.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <optional>

#include "app/tests/window_fixture.h"
#include "app/tests/x_window_test.h"

namespace tarnwell::test {
namespace {

// Two sentences on the first line; the paragraph stays selected while each
// is spoken.
constexpr char kBook[] =
    "First we rowed. Then the tide turned.\r\n"
    "They walked him home at last.\r\n";

const QColor kTint(255, 232, 150);

// What the screen shows of one colour inside a rectangle of it.
struct ColourArea {
  int pixels = 0;
  QRect bounds;  // screen coordinates; empty when no pixel has the colour
};

ColourArea FindColour(const QImage& screen, const QRect& within, const QColor& colour) {
  ColourArea area;
  const QRgb wanted = colour.rgb() & RGB_MASK;
  const QRect inside = within & screen.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if ((screen.pixel(x, y) & RGB_MASK) != wanted) continue;
      ++area.pixels;
      area.bounds |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

// Pixels inside `within` much darker than the tint: the text drawn over it.
int DarkPixels(const QImage& screen, const QRect& within) {
  int dark = 0;
  const QRect inside = within & screen.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (qGray(screen.pixel(x, y)) < 100) ++dark;
    }
  }
  return dark;
}

// The whole screen as the X server has it, not as the widget would paint it.
QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// What one sentence looked like on the screen.
struct SentenceShot {
  ColourArea tint;
  ColourArea selection;  // the selection's own colour, beside the tint
  int darkInTint = 0;
};

}  // namespace

class SpokenTintXTest : public QObject {
  Q_OBJECT

 private slots:
  void theSentenceBeingSpokenShowsItsTintOnTheScreen_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the view has the focus") << "view";
    QTest::newRow("a button has the focus") << "button";
    QTest::newRow("another window is active") << "other window";
  }

  void theSentenceBeingSpokenShowsItsTintOnTheScreen() {
    QFETCH(QString, focus);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget other;
    other.setGeometry(window.geometry().right() + 20, 0, 100, 100);

    const QColor selectionColour =
        window.riched->Viewport()->palette().color(QPalette::Active, QPalette::Highlight);
    std::vector<SentenceShot> shots;
    reader.log->whileSpeaking = [&](int number) {
      if (number > 2) return;
      if (focus == "button") window.btnStop->setFocus();
      if (focus == "other window") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
      }
      const QRect view(window.riched->Viewport()->mapToGlobal(QPoint(0, 0)),
                       window.riched->Viewport()->size());
      // The screen catches up with the paints a moment later: the tint, on
      // the new sentence, and the selection shown only while the view has
      // the focus.
      const bool viewHasFocus = focus == "view";
      SentenceShot shot;
      const bool settled = QTest::qWaitFor(
          [&] {
            const QImage screen = GrabScreen();
            shot.tint = FindColour(screen, view, kTint);
            shot.selection = FindColour(screen, view, selectionColour);
            shot.darkInTint = DarkPixels(screen, shot.tint.bounds);
            const bool moved = shots.empty() || shot.tint.bounds != shots.back().tint.bounds;
            return shot.tint.pixels > 0 && moved && (shot.selection.pixels > 0) == viewHasFocus;
          },
          3000);
      QVERIFY2(settled, qPrintable(QString("tint %1 px, selection %2 px")
                                       .arg(shot.tint.pixels)
                                       .arg(shot.selection.pixels)));
      if (number == 1) GrabScreen().save(QStringLiteral("/tmp/fw/spoken_tint_%1.png").arg(focus));
      shots.push_back(shot);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);

    QCOMPARE(shots.size(), std::size_t{2});
    for (const SentenceShot& shot : shots) {
      QVERIFY2(shot.tint.pixels > 200, qPrintable(QString::number(shot.tint.pixels)));
      QVERIFY2(shot.darkInTint > 20, "the words are not drawn over the tint");
    }
    // Each sentence has its own place on the line: the first left of the second.
    QVERIFY(shots[0].tint.bounds.right() < shots[1].tint.bounds.left());
    QCOMPARE(shots[0].tint.bounds.top(), shots[1].tint.bounds.top());
    // With the focus the rest of the paragraph still shows as selected.
    if (focus == "view") {
      QVERIFY(shots[0].selection.pixels > 200);
      QVERIFY(shots[0].selection.bounds.left() > shots[0].tint.bounds.right());
    }
    QVERIFY(reader.boxes.boxes().empty());
  }

  // In a large font the first sentence runs over several lines; each of its
  // lines is tinted, and the line after it, which it does not reach, is not.
  void aSentenceOverSeveralLinesIsTintedOnEach() {
    ReaderFixture reader(
        "We rowed on across the wide grey water of the bay until the last light went "
        "out behind the hills. Then the tide turned.\r\n"
        "They walked him home at last.\r\n");
    TfTarnwellMain& window = *reader.window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);  // 16 points
    QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);  // 24 points
    ColourArea tint;
    int lineHeight = 0;
    reader.log->whileSpeaking = [&](int number) {
      if (number != 1) return;
      lineHeight = window.riched->CaretRect().height();
      const QRect view(window.riched->Viewport()->mapToGlobal(QPoint(0, 0)),
                       window.riched->Viewport()->size());
      const bool shown = QTest::qWaitFor(
          [&] {
            tint = FindColour(GrabScreen(), view, kTint);
            return tint.pixels > 0;
          },
          3000);
      QVERIFY(shown);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(lineHeight > 0);
    QVERIFY2(tint.bounds.height() > 2 * lineHeight,
             qPrintable(
                 QString("tint %1 px high, a line %2").arg(tint.bounds.height()).arg(lineHeight)));
    QVERIFY2(tint.bounds.height() < 5 * lineHeight,
             qPrintable(
                 QString("tint %1 px high, a line %2").arg(tint.bounds.height()).arg(lineHeight)));
  }
};

}  // namespace tarnwell::test

TARNWELL_X_TEST_MAIN(tarnwell::test::SpokenTintXTest)
#include "spoken_tint_x_test.moc"
