// Set Bookmark and Go To Bookmark through the real window and settings file.
#include <QTest>
#include <fstream>

#include "app/tests/window_fixture.h"
#include "platform/ini_file.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

// Two hundred short lines: enough to scroll.
std::string LongBook() {
  std::string book;
  // Each line ends in "\r\n" and contains its own number, so each can be found by its text.
  for (int line = 0; line < 200; ++line) {
    book += "Line number " + std::to_string(line) + " of the book.\r\n";
  }
  return book;
}

int LineStart(const TfTarnwellMain& window, int line) {
  // The trailing " of" keeps the search exact: "Line number 1 of" cannot match inside "Line number
  // 10 of".
  return PositionOf(window, QString("Line number %1 of").arg(line));
}

// The window is shown and exposed before any test step, so scrolling and FirstVisibleLine work on
// a laid-out view. It calls qFatal when exposure never happens.
struct ShownReader : ReaderFixture {
  explicit ShownReader(std::optional<std::filesystem::path> settings = std::nullopt)
      : ReaderFixture(LongBook(), std::move(settings)) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("the window was never shown");
  }
};

}  // namespace

class BookmarksTest : public QObject {
  Q_OBJECT

 private slots:
  // With no settings file, Go To Bookmark resets the caret to 0 with no selection, voice to 0,
  // chapter to 1 and the top line to 0, and it creates no file.
  void goToWithoutSettingsGivesTheDefaults() {
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(LineStart(window, 50), 3);
    window.riched->ScrollLines(30);
    window.FVoiceIndex = 5;
    window.FChapter = 9;
    QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    QCOMPARE(window.riched->SelStart(), 0);
    QCOMPARE(window.riched->SelLength(), 0);
    QCOMPARE(window.FVoiceIndex, 0);
    QCOMPARE(window.FChapter, 1);
    QCOMPARE(window.riched->FirstVisibleLine(), 0);
    QVERIFY(!std::filesystem::exists(reader.folder.SettingsFile()));
  }

  void setThenGoToRestoresTheReadersPlace_data() {
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("restoredFirstLine");
    // The columns are the top line, caret line and selection length to save, then the top line
    // expected after Go To.
    QTest::newRow("caret in view") << 10 << 12 << 0 << 10;
    QTest::newRow("a selection keeps its start") << 10 << 12 << 25 << 10;
    // The final scroll to the caret brings it back from above the view.
    QTest::newRow("caret scrolled out of view") << 40 << 0 << 0 << 0;
  }

  void setThenGoToRestoresTheReadersPlace() {
    QFETCH(int, firstLine);
    QFETCH(int, caretLine);
    QFETCH(int, selectionLength);
    QFETCH(int, restoredFirstLine);
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    const int caret = LineStart(window, caretLine);
    window.riched->SetSelection(caret, selectionLength);
    window.riched->ScrollLines(firstLine);
    QCOMPARE(window.riched->FirstVisibleLine(), firstLine);
    window.FVoiceIndex = 3;
    window.FChapter = 0;  // before any heading: not the default 1

    QTest::mouseClick(window.btnSetBookmark, Qt::LeftButton);
    // Set Bookmark leaves the view as it was.
    QCOMPARE(window.riched->SelLength(), selectionLength);
    QCOMPARE(window.riched->FirstVisibleLine(), firstLine);
    std::string text = reader.folder.SettingsText();
    std::erase(text, '\r');
    // The '\r' characters are removed first, so only the section, the key order (Line, Cursor,
    // LastVoice, LastChapter) and the values are compared.
    QCOMPARE(QString::fromStdString(text), QString("[Bookmarks]\nLine=%1\nCursor=%2\nLastVoice=3\n"
                                                   "LastChapter=0\n")
                                               .arg(firstLine)
                                               .arg(caret));

    // The view, voice and chapter are all moved away, so the restore below shows a real change
    // back.
    window.riched->SetSelection(LineStart(window, 150), 4);
    window.riched->ScrollLines(100);
    window.FVoiceIndex = 7;
    window.FChapter = 8;
    QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    QCOMPARE(window.riched->SelStart(), caret);
    // A saved selection comes back as a bare caret at its start, even in the 25-character row.
    QCOMPARE(window.riched->SelLength(), 0);
    QCOMPARE(window.FVoiceIndex, 3);
    QCOMPARE(window.FChapter, 0);
    QCOMPARE(window.riched->FirstVisibleLine(), restoredFirstLine);
    QVERIFY(reader.boxes.boxes().empty());
  }

  void aSecondSetOverwritesAllFourAndLeavesTheMetrics() {
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    IniFile settings(reader.folder.SettingsFile());
    // These Metrics values are written before any bookmark. The expected text shows they stay
    // first and unchanged.
    settings.WriteInteger("Metrics", "Left", 11);
    settings.WriteInteger("Metrics", "Top", 22);
    window.FVoiceIndex = 1;
    window.FChapter = 2;
    QTest::mouseClick(window.btnSetBookmark, Qt::LeftButton);
    window.riched->SetSelection(LineStart(window, 20), 0);
    window.riched->ScrollLines(15);
    window.FVoiceIndex = -4;
    window.FChapter = 42;
    QTest::mouseClick(window.btnSetBookmark, Qt::LeftButton);

    std::string text = reader.folder.SettingsText();
    std::erase(text, '\r');
    QCOMPARE(QString::fromStdString(text),
             QString("[Metrics]\nLeft=11\nTop=22\n[Bookmarks]\nLine=15\nCursor=%1\nLastVoice=-4\n"
                     "LastChapter=42\n")
                 .arg(LineStart(window, 20)));
  }

  void valuesAreReadAsSettingsIntegers_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("caret");  // -1: the end of the text
    QTest::addColumn<int>("voiceIndex");
    QTest::addColumn<int>("chapter");
    // "0x10" reads as 16 and "$A" as 10. Unset keys fall back to caret 0, voice 0 and chapter 1.
    QTest::newRow("hexadecimal") << QByteArray("[Bookmarks]\r\nCursor=0x10\r\nLastVoice=$A\r\n")
                                 << 16 << 10 << 1;
    QTest::newRow("text after the number reads as the default")
        << QByteArray("[Bookmarks]\r\nCursor=12abc\r\nLastChapter=3x\r\n") << 0 << 0 << 1;
    QTest::newRow("a saved chapter 0 stays 0")
        << QByteArray("[Bookmarks]\r\nLastVoice=-7\r\nLastChapter=0\r\n") << 0 << -7 << 0;
    // The huge caret is passed to the view as it is, and the view puts the caret at the end of the
    // text; the -1 in the caret column stands for that end.
    QTest::newRow("a caret beyond the text goes to the view unchanged")
        << QByteArray("[Bookmarks]\r\nCursor=99999999\r\n") << -1 << 0 << 1;
    QTest::newRow("another section is not read")
        << QByteArray("[Metrics]\r\nCursor=40\r\nLastChapter=5\r\n") << 0 << 0 << 1;
  }

  void valuesAreReadAsSettingsIntegers() {
    QFETCH(QByteArray, settings);
    QFETCH(int, caret);
    QFETCH(int, voiceIndex);
    QFETCH(int, chapter);
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    // This replaces any settings file before Go To Bookmark reads it.
    test::WriteFile(reader.folder.SettingsFile(), settings.constData());
    QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    QCOMPARE(window.riched->SelStart(), caret < 0 ? window.riched->TextLength() : caret);
    QCOMPARE(window.FVoiceIndex, voiceIndex);
    QCOMPARE(window.FChapter, chapter);
    QVERIFY(reader.boxes.boxes().empty());
  }

  void aLineDifferenceBeyond32BitsIsAnIntegerOverflow() {
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    window.riched->ScrollLines(5);
    // The saved Line is the smallest 32-bit int. Its distance from the current top line, 5, does
    // not fit in 32 bits, so Go To reports "Integer overflow." and never scrolls.
    test::WriteFile(reader.folder.SettingsFile(),
                    "[Bookmarks]\r\nLine=-2147483648\r\nCursor=30\r\nLastVoice=4\r\n"
                    "LastChapter=6\r\n");
    QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    QCOMPARE(reader.boxes.Texts(), QStringList{"Integer overflow."});
    // Caret and fields are restored before the difference; nothing scrolls after it.
    QCOMPARE(window.riched->SelStart(), 30);
    QCOMPARE(window.FVoiceIndex, 4);
    QCOMPARE(window.FChapter, 6);
    QCOMPARE(window.riched->FirstVisibleLine(), 5);
  }

  void aRefusedWriteEndsSetBookmark() {
    BookFolder elsewhere;
    // The settings file sits in a folder that does not exist, so writing it is refused.
    const std::filesystem::path settings = elsewhere.Path("missing folder") / "tarnwell.INI";
    ShownReader reader(settings);
    QTest::mouseClick(reader.window->btnSetBookmark, Qt::LeftButton);
    QCOMPARE(reader.boxes.Texts(),
             QStringList{QString::fromStdString("Unable to write to " + settings.string() + ".")});
    // The refusal is reported as an error box, and no file is left behind.
    QVERIFY(!std::filesystem::exists(settings));
  }

  void aLineOfAnotherLayoutStillShowsTheCaret() {
    ShownReader reader;
    TfTarnwellMain& window = *reader.window;
    const int caret = LineStart(window, 60);
    window.riched->SetSelection(caret, 0);
    window.riched->ScrollCaret();
    QTest::mouseClick(window.btnSetBookmark, Qt::LeftButton);
    // Two font increases change the line layout, so the saved top line no longer shows the same
    // text. The check only asks that the caret be inside the visible area.
    QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
    QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
    QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    QVERIFY(window.riched->Viewport()->rect().contains(window.riched->CaretRect()));
  }
};

}  // namespace tarnwell::test

// The same test runner as the export tests, with its own meta-object include.
QTEST_MAIN(tarnwell::test::BookmarksTest)
#include "bookmarks_test.moc"
