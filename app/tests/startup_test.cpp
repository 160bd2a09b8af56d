// Start-up and shut-down of the window: design, placement, colour, the book,
// and every failure path, with real settings files in temporary folders.
#include "app/startup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include "app/error_box.h"
#include "app/tests/window_fixture.h"
#include "app/window_layout.h"
#include "platform/book_file.h"
#include "platform/ini_file.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "testing/hang_guard.h"
#include "testing/special_files.h"

namespace tarnwell::test {
namespace {

// Plain text with CRLF endings and no rich-text header, so the view loads it as plain text; two
// lines give the caret somewhere to sit.
constexpr char kBook[] = "First line.\r\nSecond line.\r\n";

// Book entries besides the special files.
constexpr int kMissing = -1;
// Negative sentinels; the test checks these two first and casts any other entry to SpecialFile, so
// no SpecialFile value may equal either.
constexpr int kUnreadable = -2;

// Expected positions are computed against the live primary screen, so they hold on whatever
// display the test runs under.
QSize PrimaryScreenSize() {
  return QGuiApplication::primaryScreen()->geometry().size();
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row is screen size, window size, expected top-left; the origin is each half-difference,
  // e.g. (1366 - 780) / 2 = 293 and (768 - 600) / 2 = 84.
  void centredOrigin_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(780, 600) << QPoint(122, 84);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(780, 600) << QPoint(293, 84);
    // Each half is rounded toward zero by itself: 511 - 390 and 383 - 300.
    QTest::newRow("odd sizes") << QSize(1023, 767) << QSize(781, 601) << QPoint(121, 83);
    // No clamping: (640 - 780) / 2 = -70 and (480 - 600) / 2 = -60 put the window partly off the
    // screen.
    QTest::newRow("screen smaller than the window")
        << QSize(640, 480) << QSize(780, 600) << QPoint(-70, -60);
  }

  void centredOrigin() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, origin);
    QCOMPARE(CentredOrigin(screen, window), origin);
  }

  // The unsaved row takes its expected origin from the same CentredOrigin and the 780 x 600 size
  // the design pins.
  void opensCentredWithoutSettingsAndWhereSavedWithThem_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("no settings file") << false << CentredOrigin(PrimaryScreenSize(), {780, 600});
    // Applied as read, even off the screen.
    QTest::newRow("saved off screen") << true << QPoint(-2000, 37);
  }

  // Left and Top are written before the window exists, so the constructor must read them; the
  // position is checked both before show and after exposure, so neither construction nor the first
  // show may move the window.
  void opensCentredWithoutSettingsAndWhereSavedWithThem() {
    QFETCH(bool, saved);
    QFETCH(QPoint, expected);
    BookFolder folder;
    if (saved) {
      IniFile settings(folder.SettingsFile());
      settings.WriteInteger("Metrics", "Left", -2000);
      settings.WriteInteger("Metrics", "Top", 37);
    }
    folder.WriteBook(kBook);
    auto log = std::make_shared<SpeechLog>();
    // The connector records utterances into the log instead of speaking; the settings path is
    // passed explicitly so nothing outside the temporary folder is read.
    TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
    QCOMPARE(window.pos(), expected);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), expected);
  }

  // Checks the fixed design: title, pinned size, each control's geometry, accelerators and icons,
  // colours and font, Tab order, and a read-only view with one vertical scroll bar.
  void theDesignIsInPlace() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    QCOMPARE(window.windowTitle(),
             QString(" Lectorin for Amos Pellinger's \"The Voyage of Jasper Tarnwell\""));
    QCOMPARE(window.size(), QSize(780, 600));
    // Pinned: the frame cannot change it.
    QCOMPARE(window.minimumSize(), QSize(780, 600));
    QCOMPARE(window.maximumSize(), QSize(780, 600));
    // With minimum and maximum both 780 x 600, the resize request is clamped back to the pinned
    // size.
    window.resize(900, 700);
    QCOMPARE(window.size(), QSize(780, 600));

    struct Control {
      QWidget* widget;
      QRect geometry;
    };
    // Geometries are relative to the window's client area, as QWidget::geometry reports them for a
    // child.
    const Control controls[] = {
        {window.riched, {2, 2, 600, 571}},
        {window.btnRead, {608, 6, 159, 48}},
        {window.btnStop, {608, 75, 159, 48}},
        {window.btnSetBookmark, {608, 144, 159, 48}},
        {window.btnGoToBookmark, {608, 214, 159, 48}},
        {window.pnlSpeaking, {608, 276, 160, 165}},
        {window.btnIncreaseFont, {608, 453, 159, 48}},
        {window.btnClose, {608, 521, 159, 48}},
    };
    for (const Control& control : controls) QCOMPARE(control.widget->geometry(), control.geometry);

    // Accelerators from the captions, and the Tab order of the buttons.
    struct Accelerator {
      QPushButton* button;
      const char* keys;
    };
    const Accelerator accelerators[] = {
        {window.btnRead, "Alt+R"},         {window.btnStop, "Alt+S"},
        {window.btnSetBookmark, "Alt+B"},  {window.btnGoToBookmark, "Alt+G"},
        {window.btnIncreaseFont, "Alt+F"}, {window.btnClose, "Alt+C"},
    };
    for (const Accelerator& accelerator : accelerators) {
      QCOMPARE(accelerator.button->shortcut(), QKeySequence(accelerator.keys));
      QVERIFY(!accelerator.button->icon().isNull());
    }
    // Without Tab focus the view is skipped by Tab, yet it can still take the focus
    // programmatically, as the typing check below relies on.
    QCOMPARE(window.riched->focusPolicy() & Qt::TabFocus, 0);

    QCOMPARE(window.pnlSpeaking->palette().color(QPalette::Window), QColor(0, 128, 128));
    QCOMPARE(window.pnlSpeaking->toolTip(), QString("You must be online for these links to work"));
    QCOMPARE(window.Label1->text(), QString("Links..."));
    QCOMPARE(window.riched->FontFace(), QString("MS Sans Serif"));
    QCOMPARE(window.riched->FontPointSize(), 8);

    window.show();
    // The window must be active for focusWidget and the key clicks to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Tab walks the buttons in order and never stops in the view or the panel.
    const QWidget* tabOrder[] = {
        window.btnRead,         window.btnStop,  window.btnSetBookmark, window.btnGoToBookmark,
        window.btnIncreaseFont, window.btnClose, window.btnRead};
    // Seven entries with btnRead last again: each pass checks the current focus and presses Tab,
    // so the final pass proves Tab wraps from Close back to Read.
    for (const QWidget* expected : tabOrder) {
      QCOMPARE(QApplication::focusWidget(), expected);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // The view scrolls up and down only, and takes no typing.
    QList<const QScrollBar*> barsShown;
    // findChildren returns both scroll bars; only the visible ones count, so exactly one vertical
    // bar must show.
    for (const QScrollBar* bar : window.riched->findChildren<QScrollBar*>()) {
      if (bar->isVisible()) barsShown.append(bar);
    }
    QCOMPARE(barsShown.size(), 1);
    QCOMPARE(barsShown.front()->orientation(), Qt::Vertical);
    const QString text = window.riched->PlainText();
    window.riched->setFocus();
    QVERIFY(window.riched->hasFocus());
    // Both typing and Delete go to the view, so an unchanged PlainText shows it refuses edits of
    // either kind.
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(window.riched->PlainText(), text);
  }

  // Four starts, each with a channel-wise colour below 255; at least two of the four must differ,
  // so a fixed colour or a fixed seed fails.
  void theBackgroundIsDrawnAfreshBelow255() {
    std::set<QRgb> colours;
    for (int start = 0; start < 4; ++start) {
      ReaderFixture reader(kBook);
      const QColor colour = reader.window->palette().color(QPalette::Window);
      // Every channel stays below 255, matching the 0 to 254 draw range in
      // theDrawsAreBlueGreenRed.
      QVERIFY(colour.red() < 255 && colour.green() < 255 && colour.blue() < 255);
      colours.insert(colour.rgb());
      QTest::qWait(2);  // a new clock reading seeds the next start
    }
    QVERIFY(colours.size() > 1);
  }

  // Two mt19937 engines with one seed yield the same sequence; RandomBackground must take its
  // three draws from the same distribution in the order blue, green, red to match.
  void theDrawsAreBlueGreenRed() {
    // Two generators from one seed: the window's colour takes the draws in this order.
    std::mt19937 generator(2718);
    std::mt19937 same(2718);
    std::uniform_int_distribution<int> draw(0, 254);
    const int blue = draw(same);
    const int green = draw(same);
    const int red = draw(same);
    QCOMPARE(RandomBackground(generator), QColor(red, green, blue));
  }

  // Rows cover rich text, rich text behind a UTF-8 byte-order mark and missing its closing brace,
  // a Cyrillic code page, and bytes with no rich-text header.
  void theBookIsLoadedIntoTheView_data() {
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<bool>("firstWordBold");
    QTest::newRow("rich text") << QByteArray(
                                      "{\\rtf1\\ansi{\\b Bold} start.\\par Caf\\'e9 next.\\par}")
                               << QString::fromUtf8("Bold start.\r\nCafé next.\r\n") << true;
    QTest::newRow("rich text after a byte-order mark, cut short")
        << QByteArray("\xEF\xBB\xBF{\\rtf1\\ansi{\\b Bold} start.\\par Caf\\'e9 next.\\par")
        << QString::fromUtf8("Bold start.\r\nCafé next.\r\n") << true;
    QTest::newRow("rich text in code page 1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\b \\'c6\\'e0\\'f0} start.\\par}")
        << QString::fromUtf8("Жар start.\r\n") << true;
    // Without the rich-text header the bytes are plain text, and byte E9 must show as é.
    QTest::newRow("not rich text: read as plain text")
        << QByteArray("Plain start.\r\nCaf\xe9 next.\r\n")
        << QString::fromUtf8("Plain start.\r\nCafé next.\r\n") << false;
  }

  void theBookIsLoadedIntoTheView() {
    QFETCH(QByteArray, book);
    QFETCH(QString, plainText);
    QFETCH(bool, firstWordBold);
    ReaderFixture reader(book.toStdString());
    QVERIFY(reader.boxes.boxes().empty());
    // startsWith leaves room for anything the view adds after the book's text.
    QVERIFY2(reader.window->riched->PlainText().startsWith(plainText),
             qPrintable(reader.window->riched->PlainText()));
    // QTextCursor::charFormat reports the character before the cursor, so moving one step reads
    // the first character's weight.
    QTextCursor first(reader.window->riched->Document().begin());
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontWeight() == QFont::Bold, firstWordBold);
  }

  // The view shows every character; the reading takes code page 1252, as the
  // pipeline does, where a character beyond it is "?".
  void aCharacterBeyondCodePage1252IsReadAsAQuestionMark() {
    // Font f0 is declared with the Cyrillic charset and f1 with the Western one, so the three
    // escaped bytes become Cyrillic letters while café keeps its é.
    const std::string book =
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}"
        "\\f0 \\'c6\\'e0\\'f0 and {\\f1 caf\\'e9}.\\par they walked him home at last.\\par}";
    ReaderFixture reader(book);
    QVERIFY(reader.window->riched->PlainText().startsWith(QString::fromUtf8("Жар and café.\r\n")));
    const std::string pipelineText =
        PlainText(LoadBook(reader.folder.Path(kReaderBookFileName)).document);
    QVERIFY(pipelineText.starts_with("??? and caf\xE9.\r\n"));
    std::vector<std::string> pipelineSpeaks;
    ReadViewText(pipelineText, FullPronunciationTable(),
                 [&](const Utterance& utterance) { pipelineSpeaks.push_back(utterance.markup); });

    // The window's reading must produce exactly the utterances the pipeline produced from that
    // text, in the same order.
    QTest::mouseClick(reader.window->btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->utterances, pipelineSpeaks);
  }

  // The book's name in the current folder names something that is no book:
  // the box says what and why, at once, and start-up goes on.
  void aBookThatCannotBeReadLeavesTheViewEmpty_data() {
    // Each row pairs an entry placed under the book's name with the exact box text expected.
    QTest::addColumn<int>("entry");  // a SpecialFile; kMissing or kUnreadable
    QTest::addColumn<QString>("message");
    const QString name = QString::fromUtf8(kReaderBookFileName);
    QTest::newRow("missing") << kMissing
                             << "Cannot open file " + name + ": No such file or directory.";
    QTest::newRow("folder") << static_cast<int>(SpecialFile::kFolder)
                            << "Cannot open file " + name + ": Is a directory.";
    QTest::newRow("FIFO") << static_cast<int>(SpecialFile::kFifo)
                          << "Cannot open file " + name + ": Not a regular file.";
    QTest::newRow("link to a device") << static_cast<int>(SpecialFile::kDeviceLink)
                                      << "Cannot open file " + name + ": Not a regular file.";
    QTest::newRow("unreadable") << kUnreadable
                                << "Failed to Load Stream: " + name + ": Input/output error.";
  }

  // Left=55 is written first so that, after the failed load, the position proves start-up had
  // already applied the settings.
  void aBookThatCannotBeReadLeavesTheViewEmpty() {
    QFETCH(int, entry);
    QFETCH(QString, message);
    MessageBoxCatcher boxes;
    BookFolder folder;
    const std::filesystem::path book = folder.Path(kReaderBookFileName);
    if (entry == kUnreadable) {
      // Opens, but reading a process's memory at address 0 fails.
      std::filesystem::create_symlink("/proc/self/mem", book);
    } else if (entry != kMissing) {
      MakeSpecialFile(static_cast<SpecialFile>(entry), book);
    }
    auto log = std::make_shared<SpeechLog>();
    IniFile(folder.SettingsFile()).WriteInteger("Metrics", "Left", 55);
    std::optional<TfTarnwellMain> window;
    {
      // Opening a FIFO for reading blocks until a writer appears, so the guard bounds only the
      // constructor, where the book is opened.
      const HangGuard guard;
      window.emplace(RecordingConnector(log), folder.SettingsFile());
    }
    QCOMPARE(boxes.Texts(), QStringList{message});
    // The box's title is the application name, unlike the Application Error box a failed engine
    // gives.
    QCOMPARE(boxes.boxes().front().title, QCoreApplication::applicationName());
    QCOMPARE(window->riched->TextLength(), 0);
    // Every other step of start-up ran before the load.
    QCOMPARE(window->pos().x(), 55);
    QCOMPARE(window->minimumSize(), window->maximumSize());
  }

  // A connector that throws stops the run: exit code 1, one Application Error box naming
  // SpeechError, no settings file and no main window left behind.
  void withoutAnEngineTheWindowNeverOpens() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kBook);
    const EngineConnector noEngine = []() -> std::unique_ptr<SpeechEngine> {
      throw SpeechError("No voice could be loaded");
    };
    QCOMPARE(RunReader(noEngine, folder.SettingsFile()), 1);
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes().front().title, QString("Application Error"));
    QVERIFY(boxes.boxes().front().text.contains("SpeechError"));
    // The thrown message gains its full stop through the same rule errorBoxText checks.
    QVERIFY(boxes.boxes().front().text.contains("No voice could be loaded."));
    // The window never opened, so no close ran and nothing was saved.
    QVERIFY(!std::filesystem::exists(folder.SettingsFile()));
    QVERIFY(fTarnwellMain == nullptr);
  }

  // Checks the key order of a normal close: Metrics, then Bookmarks, then Speech.
  void aNormalCloseSavesMetricsThenBookmarksThenSpeech() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kBook);
    auto log = std::make_shared<SpeechLog>();
    QPoint openedAt;
    // A zero-delay timer fires once RunReader's event loop is running, when fTarnwellMain exists.
    QTimer::singleShot(0, [&] {
      openedAt = fTarnwellMain->pos();
      // Cursor is saved as 5, the first argument; position 5 lies in "First line.", so Line is 0.
      fTarnwellMain->riched->SetSelection(5, 3);
      fTarnwellMain->FChapter = 4;
      QTest::mouseClick(fTarnwellMain->btnClose, Qt::LeftButton);
    });
    QCOMPARE(RunReader(RecordingConnector(log), folder.SettingsFile()), 0);
    QVERIFY(boxes.boxes().empty());
    const std::string expected = "[Metrics]\nLeft=" + std::to_string(openedAt.x()) +
                                 "\nTop=" + std::to_string(openedAt.y()) +
                                 "\n[Bookmarks]\nLine=0\nCursor=5\nLastVoice=0\nLastChapter=4\n"
                                 "[Speech]\nVoice=\nRate=100\n";
    std::string text = folder.SettingsText();
    // The file is written with CRLF endings; dropping every \r lets the expected text use bare \n.
    std::erase(text, '\r');
    QCOMPARE(QString::fromStdString(text), QString::fromStdString(expected));
  }

  void anUnwritableSettingsFileIsReportedAndTheProgramStillEnds() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(kBook);
    // "no such folder" is never created, so every write to this path fails.
    const std::filesystem::path settings = folder.Path("no such folder") / "tarnwell.INI";
    auto log = std::make_shared<SpeechLog>();
    QTimer::singleShot(0, [] { fTarnwellMain->close(); });
    // A failed save still lets the program end with exit code 0.
    QCOMPARE(RunReader(RecordingConnector(log), settings), 0);
    // The position and the bookmark are one write: one error for the whole close.
    QCOMPARE(boxes.Texts(),
             QStringList{QString::fromStdString("Unable to write to " + settings.string() + ".")});
  }

  // A full stop is appended only when the last byte sorts above '.': '/' and the UTF-8 byte of é
  // do, '!' and a blank sort below, and '.' itself is left alone.
  void errorBoxText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << QByteArray("Integer overflow") << "Integer overflow.";
    QTest::newRow("slash sorts after") << QByteArray("under /tmp/") << "under /tmp/.";
    QTest::newRow("full stop") << QByteArray("Done.") << "Done.";
    QTest::newRow("exclamation sorts before") << QByteArray("Stop!") << "Stop!";
    QTest::newRow("blank sorts before") << QByteArray("trailing ") << "trailing ";
    QTest::newRow("non-ASCII sorts after")
        << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café.");
    // An empty message stays empty; there is no last byte to compare.
    QTest::newRow("empty") << QByteArray() << "";
  }

  void errorBoxText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message.toStdString()), text);
  }
};

}  // namespace tarnwell::test

// QTEST_MAIN creates the application and runs each private slot, feeding every test the rows of
// its _data slot.
QTEST_MAIN(tarnwell::test::StartupTest)
#include "startup_test.moc"
