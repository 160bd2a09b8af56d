// The listener's books through the real popup menu on an X server: a book
// chosen from Recent Books, and a nested entry of the book's own table of
// contents, drawn indented and chosen with the keys.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "app/tests/window_fixture.h"
#include "app/tests/x_window_test.h"
#include "testing/file_contents.h"

namespace tarnwell::test {

namespace {

namespace fs = std::filesystem;

constexpr char kNovel[] = "CHAPTER I\r\nThe ferry crossed the river.\r\n";

// The left edge of what is drawn in `area` of `screen`, inside the menu's
// frame: the first column with a pixel far from the area's own background
// (its top-right pixel); -1 before anything is drawn there.
int InkStart(const QImage& screen, const QRect& area) {
  constexpr int kFrame = 4;
  const QColor background = screen.pixelColor(area.right() - 1, area.top() + 1);
  for (int x = area.left() + kFrame; x < area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (std::abs(screen.pixelColor(x, y).lightness() - background.lightness()) > 80) return x;
    }
  }
  return -1;
}

// Opens the text view's menu from the keyboard and the submenu `name` in it.
QMenu* OpenSubmenu(TfTarnwellMain& window, const QString& name) {
  PressKey(window, Qt::SHIFT | Qt::Key_F10);
  QMenu* menu = WaitForPopup();
  if (menu == nullptr || !DownTo(*menu, name)) return nullptr;
  QTest::keyClick(menu, Qt::Key_Right);
  QMenu* submenu = menu->activeAction()->menu();
  const bool opened = QTest::qWaitFor([&] { return ActivePopup() == submenu; }, kMenuWaitMs);
  return opened ? submenu : nullptr;
}

}  // namespace

class BooksXTest : public QObject {
  Q_OBJECT

 private slots:
  void aRecentBookIsChosenFromThePopupMenu() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kNovel);
    const fs::path lantern = folder.Path("lantern.epub");
    const fs::path notes = folder.Path("notes.txt");
    WriteFile(lantern, LanternKeeperEpub());
    WriteFile(notes, "Notes on the crossing.\nThe tide was low.\n");
    auto log = std::make_shared<SpeechLog>();
    TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
    window.OpenBook(notes);
    window.OpenBook(lantern);
    ShowActive(window);

    QMenu* recent = OpenSubmenu(window, "Recent Books");
    QVERIFY2(recent != nullptr, "Recent Books did not open");
    QVERIFY(DownTo(*recent, "2 notes.txt"));
    QTest::keyClick(recent, Qt::Key_Return);
    QTRY_COMPARE(window.ListenersBook(), fs::absolute(notes).lexically_normal());
    QCOMPARE(window.windowTitle(), QStringLiteral("notes.txt — Tarnwell"));
    QVERIFY(window.riched->PlainText().startsWith("Notes on the crossing."));
    QVERIFY(ActivePopup() == nullptr);

    // The reader's own book heads the list while another is shown.
    recent = OpenSubmenu(window, "Recent Books");
    QVERIFY(recent != nullptr);
    QVERIFY(DownTo(*recent, "The Voyage of Jasper Tarnwell"));
    QTest::keyClick(recent, Qt::Key_Return);
    QTRY_VERIFY(!window.ListenersBook().has_value());
    QCOMPARE(window.windowTitle(), QString::fromUtf8(kCaption));
    QVERIFY(boxes.Texts().isEmpty());
  }

  void aNestedChapterIsDrawnIndentedAndChosen() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kNovel);
    const fs::path lantern = folder.Path("lantern.epub");
    WriteFile(lantern, LanternKeeperEpub());
    auto log = std::make_shared<SpeechLog>();
    TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile(), lantern);
    ShowActive(window);

    QMenu* chapters = OpenSubmenu(window, "Chapters");
    QVERIFY2(chapters != nullptr, "Chapters did not open");
    const QList<QAction*> entries = chapters->actions();
    QCOMPARE(entries.size(), 3);
    // Part One is checked (the caret is in it); Part Two and The Storm are
    // drawn alike but for the indent.
    const auto onScreen = [&](QAction* entry) {
      return QRect(chapters->mapToGlobal(chapters->actionGeometry(entry).topLeft()),
                   chapters->actionGeometry(entry).size());
    };
    int nested = -1;
    int top = -1;
    QTRY_VERIFY_WITH_TIMEOUT((top = InkStart(GrabScreen(), onScreen(entries[2]))) >= 0 &&
                                 (nested = InkStart(GrabScreen(), onScreen(entries[1]))) >= 0,
                             5000);
    QVERIFY2(nested - top >= 12,
             qPrintable(QString("text starts at %1, nested at %2").arg(top).arg(nested)));

    QVERIFY(DownTo(*chapters, QString(2, QChar(0x2003)) + "The Storm"));
    QTest::keyClick(chapters, Qt::Key_Return);
    QTRY_COMPARE(window.riched->SelStart(), PositionOf(window, "The Storm"));
    QCOMPARE(window.CurrentChapter(), std::optional<std::size_t>(1));
    QVERIFY(ActivePopup() == nullptr);
  }
};

}  // namespace tarnwell::test

TARNWELL_X_TEST_MAIN(tarnwell::test::BooksXTest)
#include "books_x_test.moc"
