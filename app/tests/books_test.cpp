// The listener's own books in the window: opened from the command line, the
// context menu's file dialog and a drop; the place kept in each across a
// restart; a changed file, a bad one; the table of contents; the one
// bookmark; and the reader's own book starting as it always has. Real books
// (EPUB, text) and a real settings file in a temporary folder.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>

#include "app/books_menu.h"
#include "app/tests/window_fixture.h"
#include "platform/book_shelf.h"
#include "platform/ini_file.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

// The reader's own book, as the fixture writes it.
constexpr char kNovel[] =
    "CHAPTER I\r\n"
    "The ferry crossed the river.\r\n"
    "CHAPTER II\r\n"
    "By noon they had reached the mill.\r\n";

constexpr char kNotes[] = "Notes on the crossing.\nThe tide was low.\nWe waited.\n";

int At(const TfTarnwellMain& window, const char* words) {
  return PositionOf(window, QString::fromUtf8(words));
}

QString Shown(const QAction& action) {
  return QString(action.text()).remove(QChar('&'));
}

QAction* FindEntry(const QMenu& menu, const QString& start) {
  for (QAction* action : menu.actions()) {
    if (Shown(*action).startsWith(start)) return action;
  }
  return nullptr;
}

// The context menu as a right click opens it; the caller closes it.
QMenu* OpenContextMenu(TfTarnwellMain& window) {
  window.OpenContextMenuAtCaret();
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Continue Where I Stopped, with a Stop clicked as its first sentence is
// spoken.
void ContinueAndStop(TfTarnwellMain& window, SpeechLog& log) {
  log.utterances.clear();
  log.whileSpeaking = [&window](int) { window.btnStop->click(); };
  window.ContinueWhereIStopped();
  QTRY_VERIFY(!window.IsReading());
  log.whileSpeaking = nullptr;
}

// Drops `file` on the text as a file manager does.
void Drop(TfTarnwellMain& window, const fs::path& file) {
  QWidget* target = window.riched->Viewport();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  const QPoint at(30, 30);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QVERIFY(drop.isAccepted());
}

// The novel as rich text, with sizes and a face of its own, as the real one has.
constexpr char kRichNovel[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "\\pard\\f0\\fs40 CHAPTER I\\par\\fs24 The ferry crossed the river.\\par"
    "\\fs40 CHAPTER II\\par\\fs24 By noon they had reached the mill.\\par}";

// Each face and size the text is drawn in, as the screen's fonts resolve
// them, with how many characters have it.
QStringList ShownFonts(const TfTarnwellMain& window) {
  const QTextDocument& document = window.riched->Document();
  std::map<QString, int> fonts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QFontInfo shown(fragment.charFormat().font().resolve(document.defaultFont()));
      fonts[QString("%1 %2 pt").arg(shown.family()).arg(shown.pointSizeF())] += fragment.length();
    }
  }
  QStringList list;
  for (const auto& [font, characters] : fonts) list << QString("%1: %2").arg(font).arg(characters);
  return list;
}

// Recent Books of the context menu, as a right click opens it; the caller
// closes `menu`.
QMenu* OpenRecentBooks(TfTarnwellMain& window, QMenu*& menu) {
  menu = OpenContextMenu(window);
  if (menu == nullptr) return nullptr;
  QAction* recent = FindEntry(*menu, "Recent Books");
  return recent != nullptr ? recent->menu() : nullptr;
}

// A reader on the novel in a fresh folder, with the listener's books beside it.
struct Shelf {
  Shelf() {
    folder.WriteBook(kNovel);
    WriteFile(lantern, LanternKeeperEpub());
    WriteFile(notes, kNotes);
  }
  std::unique_ptr<TfTarnwellMain> Start(std::optional<fs::path> book = std::nullopt) {
    return std::make_unique<TfTarnwellMain>(RecordingConnector(log), folder.SettingsFile(),
                                            std::move(book));
  }

  MessageBoxCatcher boxes;
  BookFolder folder;
  std::shared_ptr<SpeechLog> log = std::make_shared<SpeechLog>();
  fs::path lantern = folder.Path("lantern.epub");
  fs::path notes = folder.Path("notes.txt");
};

}  // namespace

class BooksTest : public QObject {
  Q_OBJECT

 private slots:
  // The novel's own words ("the bow" of its ship) are respelled only in the
  // reader's own book; the rows for every book (a chapter heading) apply in
  // both.
  void theNovelsOwnRowsStayInTheNovel_data() {
    QTest::addColumn<bool>("listenersBook");
    QTest::addColumn<QString>("bowSpoken");
    QTest::newRow("the reader's own book") << false << "the bough";
    QTest::newRow("a book the listener opens") << true << "the bow";
  }

  void theNovelsOwnRowsStayInTheNovel() {
    QFETCH(bool, listenersBook);
    QFETCH(QString, bowSpoken);
    constexpr char kText[] = "CHAPTER II\r\nThey could scarcely see the bow.\r\n";
    Shelf shelf;
    shelf.folder.WriteBook(kText);
    const fs::path book = shelf.folder.Path("bow.txt");
    WriteFile(book, kText);
    const auto window = shelf.Start(listenersBook ? std::optional(book) : std::nullopt);
    QCOMPARE(bool(window->ListenersBook()), listenersBook);
    window->show();
    shelf.log->whileSpeaking = [&](int number) {
      if (number == 2) window->btnStop->click();
    };
    QTest::mouseClick(window->btnRead, Qt::LeftButton);
    QTRY_VERIFY(!window->IsReading());
    const std::vector<std::string>& spoken = shelf.log->utterances;
    QCOMPARE(spoken.size(), 2u);
    QVERIFY2(spoken[0].find("Chapter Two") != std::string::npos, spoken[0].c_str());
    QVERIFY2(spoken[1].find("see " + bowSpoken.toStdString() + ".") != std::string::npos,
             spoken[1].c_str());
  }

  // `tarnwell FILE`: the book, its title in the caption, its own table of
  // contents, nested entries one level in.
  void aBookFromTheCommandLineOpensWithItsTitleAndContents() {
    Shelf shelf;
    const auto window = shelf.Start(shelf.lantern);
    QVERIFY(shelf.boxes.Texts().isEmpty());
    QVERIFY(window->riched->PlainText().startsWith("Part One"));
    QVERIFY(At(*window, "Morning found the keeper") > 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("The Lantern Keeper — Tarnwell"));
    QCOMPARE(window->ListenersBook(), fs::absolute(shelf.lantern).lexically_normal());
    QCOMPARE(window->Chapters().size(), 3u);
    const std::pair<const char*, int> expected[] = {
        {"Part One", 1}, {"The Storm", 2}, {"Part Two", 1}};
    for (std::size_t i = 0; i < 3; ++i) {
      QCOMPARE(window->Chapters()[i].title, std::string(expected[i].first));
      QCOMPARE(window->Chapters()[i].level, expected[i].second);
      QCOMPARE(static_cast<int>(window->Chapters()[i].position), At(*window, expected[i].first));
    }
    QCOMPARE(window->riched->SelStart(), 0);
  }

  // A reading of a listener's book ends by itself after its last sentence,
  // from wherever it starts; the caret at the very end reads nothing.
  void aListenersBookEndsItsReadingAtItsEnd_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("heard");
    // ("We waited" is spoken "We wait id", as in every book.)
    const QStringList all = {"Notes on the crossing.", "The tide was low.", "We wait"};
    QTest::newRow("its start") << "" << all;
    QTest::newRow("its last paragraph") << "We waited." << QStringList{"We wait"};
    QTest::newRow("past its last words") << "(end)" << QStringList{};
  }

  void aListenersBookEndsItsReadingAtItsEnd() {
    QFETCH(QString, from);
    QFETCH(QStringList, heard);
    Shelf shelf;
    const auto window = shelf.Start(shelf.notes);
    window->show();
    const int start = from.isEmpty()    ? 0
                      : from == "(end)" ? window->riched->TextLength()
                                        : At(*window, from.toUtf8().constData());
    window->riched->SetSelection(start, 0);
    // A reading that waited at the end would never return from its click.
    bool stoppedByTheTest = false;
    QTimer::singleShot(20000, window.get(), [&] {
      stoppedByTheTest = true;
      window->btnStop->click();
    });
    QTest::mouseClick(window->btnRead, Qt::LeftButton);
    QVERIFY(!stoppedByTheTest);
    QVERIFY(!window->IsReading());
    std::vector<std::string> sentences;
    for (const QString& sentence : heard) sentences.push_back(sentence.toStdString());
    QStringList spoken;
    for (const std::string& sentence : shelf.log->Sentences(sentences))
      spoken << QString::fromStdString(sentence);
    QCOMPARE(spoken, heard);
    QVERIFY(shelf.boxes.Texts().isEmpty());
  }

  // A book without a title is named by its file; plain text takes its
  // headings as it would in the reader's own book.
  void aBookWithoutATitleIsNamedByItsFile() {
    Shelf shelf;
    const auto window = shelf.Start(shelf.notes);
    QCOMPARE(window->windowTitle(), QStringLiteral("notes.txt — Tarnwell"));
    QVERIFY(window->riched->PlainText().startsWith("Notes on the crossing."));
    // Named by its file, it needs no title kept.
    QVERIFY(shelf.folder.SettingsText().find("[Book Titles]") == std::string::npos);
  }

  // A listener's book is shown whole; the reader's own book keeps the
  // design's limit.
  void aListenersBookIsShownWholeAndTheReadersOwnIsCut() {
    Shelf shelf;
    std::string big;
    while (big.size() < kBookTextLimit + 100000) big += "The river ran on past the mill.\n";
    big += "The very last words.\n";
    WriteFile(shelf.folder.Path("big.txt"), big);
    const auto window = shelf.Start(shelf.folder.Path("big.txt"));
    QVERIFY(window->riched->TextLength() > static_cast<int>(kBookTextLimit));
    QVERIFY(At(*window, "The very last words.") > 0);

    shelf.folder.WriteBook(big);
    const auto novel = shelf.Start();
    QVERIFY(novel->riched->TextLength() <= static_cast<int>(kBookTextLimit));
  }

  // Without an argument the reader's own book opens at its start with the
  // design's caption, and its settings file gains nothing of the new books.
  void theReadersOwnBookStartsAsDesigned() {
    Shelf shelf;
    {
      const auto window = shelf.Start();
      QCOMPARE(window->windowTitle(), QString::fromUtf8(kCaption));
      QCOMPARE(window->riched->PlainText(), QString::fromLatin1(kNovel));
      QVERIFY(!window->ListenersBook());
      QCOMPARE(window->riched->SelStart(), 0);
      window->riched->SetSelection(At(*window, "By noon"), 0);
    }
    const std::string settings = shelf.folder.SettingsText();
    QVERIFY2(settings.find("[Books]") == std::string::npos, settings.c_str());
    QVERIFY2(settings.find("[Bookmarked Book]") == std::string::npos, settings.c_str());
    QVERIFY2(settings.find("[Book Titles]") == std::string::npos, settings.c_str());
    const auto again = shelf.Start();
    QCOMPARE(again->riched->SelStart(), 0);  // Go There at Start is off
    ContinueAndStop(*again, *shelf.log);
    QCOMPARE(shelf.log->utterances.size(), 1u);
    QVERIFY(!shelf.log->IndexesHolding("By noon").empty());
  }

  // "Open Book…" in the context menu: the file dialog, the path typed into
  // it and Return, as the listener does.
  void openBookFromTheMenuTakesTheFileTypedIntoTheDialog() {
    Shelf shelf;
    const auto window = shelf.Start();
    window->show();
    QMenu* menu = OpenContextMenu(*window);
    QVERIFY(menu != nullptr);
    QAction* open = FindEntry(*menu, "Open Book…");
    QVERIFY(open != nullptr);
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    open->trigger();
    menu->close();
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("openBookDialog")) != nullptr &&
                dialog->isVisible());
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QVERIFY(dialog->nameFilters().join(';').contains("*.epub"));
    QVERIFY(dialog->nameFilters().join(';').contains("All files (*)"));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name != nullptr);
    name->setFocus();
    QTest::keyClicks(name, QString::fromStdString(shelf.lantern.string()));
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(window->ListenersBook().has_value());
    QVERIFY(window->riched->PlainText().startsWith("Part One"));
    QCOMPARE(window->windowTitle(), QStringLiteral("The Lantern Keeper — Tarnwell"));
    QVERIFY(shelf.boxes.Texts().isEmpty());
  }

  // A file dropped on the text opens.
  void aFileDroppedOnTheTextOpens() {
    Shelf shelf;
    const auto window = shelf.Start();
    window->show();
    Drop(*window, shelf.notes);
    QTRY_VERIFY(window->ListenersBook() == fs::absolute(shelf.notes).lexically_normal());
    QVERIFY(window->riched->PlainText().startsWith("Notes on the crossing."));

    // Dragged words are no book: the read-only text refuses them.
    QMimeData text;
    text.setText("a few words");
    QDragEnterEvent words({30, 30}, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->riched->Viewport(), &words);
    QVERIFY(!words.isAccepted());
  }

  // Each book keeps its own place: when another opens, at close, and after
  // a restart; the reader's own book keeps its designed one.
  void eachBookKeepsItsPlaceAcrossARestart() {
    Shelf shelf;
    int stormPlace = 0;
    {
      const auto window = shelf.Start();
      window->riched->SetSelection(At(*window, "By noon"), 0);
      window->OpenBook(shelf.lantern);
      QCOMPARE(window->riched->SelStart(), 0);
      stormPlace = At(*window, "Rain came");
      window->riched->SetSelection(stormPlace, 0);
      window->OpenBook(shelf.notes);
      window->riched->SetSelection(At(*window, "We waited."), 0);
      window->OpenBook(shelf.lantern);  // back where it was left
      QCOMPARE(window->riched->SelStart(), stormPlace);
      QCOMPARE(window->RecentBooks(),
               (std::vector<std::string>{fs::absolute(shelf.lantern).lexically_normal().string(),
                                         fs::absolute(shelf.notes).lexically_normal().string()}));
      window->riched->SetSelection(At(*window, "Morning found"), 0);
    }  // the close keeps the lantern's place
    const IniFile settings(shelf.folder.SettingsFile());
    QCOMPARE(settings.ReadInteger("Bookmarks", "Cursor", -1),
             QString::fromLatin1(kNovel).indexOf("By noon"));
    {
      const auto window = shelf.Start(shelf.lantern);
      QCOMPARE(window->riched->SelStart(), At(*window, "Morning found"));
      QCOMPARE(*window->CurrentChapter(), 2u);  // Part Two
      window->OpenBook(shelf.notes);
      QCOMPARE(window->riched->SelStart(), At(*window, "We waited."));
    }
    // The reader's own book: at its start, and Continue goes where it was left.
    const auto novel = shelf.Start();
    QCOMPARE(novel->riched->SelStart(), 0);
    ContinueAndStop(*novel, *shelf.log);
    QCOMPARE(shelf.log->utterances.size(), 1u);
    QVERIFY(!shelf.log->IndexesHolding("By noon").empty());
  }

  // A book whose file changed since opens at its start, and says why.
  void aChangedFileOpensAtItsStart() {
    Shelf shelf;
    {
      const auto window = shelf.Start(shelf.notes);
      window->riched->SetSelection(At(*window, "We waited."), 0);
    }
    WriteFile(shelf.notes, std::string(kNotes) + "A line added later.\n");
    const auto window = shelf.Start(shelf.notes);
    QCOMPARE(window->riched->SelStart(), 0);
    QVERIFY2(window->statusLine->text().contains("changed"),
             qPrintable(window->statusLine->text()));
    QVERIFY(shelf.boxes.Texts().isEmpty());
  }

  // A book that cannot be read: the loader's message naming the file, and
  // the book shown stays, at its place and with its caption.
  void aBadFileGivesItsMessageAndKeepsTheBookShown() {
    struct Case {
      const char* name;
      std::string bytes;
      const char* says;
    };
    const Case cases[] = {
        {"damaged.epub", LanternKeeperEpub().substr(0, 300), "damaged.epub"},
        {"missing.epub", "", "missing.epub"},
    };
    for (const Case& c : cases) {
      Shelf shelf;
      const fs::path bad = shelf.folder.Path(c.name);
      if (!c.bytes.empty()) WriteFile(bad, c.bytes);
      const auto window = shelf.Start(shelf.lantern);
      const int place = At(*window, "Rain came");
      window->riched->SetSelection(place, 0);
      const QString text = window->riched->PlainText();
      Drop(*window, bad);
      QTRY_COMPARE(shelf.boxes.Texts().size(), 1);
      QVERIFY2(shelf.boxes.Texts().front().contains(c.says),
               qPrintable(shelf.boxes.Texts().front()));
      QCOMPARE(window->riched->PlainText(), text);
      QCOMPARE(window->riched->SelStart(), place);
      QCOMPARE(window->windowTitle(), QStringLiteral("The Lantern Keeper — Tarnwell"));
      QCOMPARE(window->ListenersBook(), fs::absolute(shelf.lantern).lexically_normal());
    }
  }

  // Asked for at start, a bad book leaves the reader's own, after its message.
  void aBadBookAtStartLeavesTheReadersOwn() {
    Shelf shelf;
    const auto window = shelf.Start(shelf.folder.Path("nothing-here.epub"));
    QCOMPARE(shelf.boxes.Texts().size(), 1);
    QVERIFY2(shelf.boxes.Texts().front().contains("nothing-here.epub"),
             qPrintable(shelf.boxes.Texts().front()));
    QCOMPARE(window->riched->PlainText(), QString::fromLatin1(kNovel));
    QCOMPARE(window->windowTitle(), QString::fromUtf8(kCaption));
  }

  // Choosing a chapter of the book's own table of contents moves the caret
  // there; the menu shows a nested entry indented under its part.
  void theContentsMenuGoesToANestedEntry() {
    Shelf shelf;
    const auto window = shelf.Start(shelf.lantern);
    window->show();
    QMenu* menu = OpenContextMenu(*window);
    QVERIFY(menu != nullptr);
    QAction* chapters = FindEntry(*menu, "Chapters");
    QVERIFY(chapters != nullptr && chapters->menu() != nullptr);
    const QList<QAction*> entries = chapters->menu()->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("Part One"));
    QCOMPARE(entries[1]->text(), QString(2, QChar(0x2003)) + QStringLiteral("The Storm"));
    entries[1]->trigger();
    menu->close();
    QTRY_COMPARE(window->riched->SelStart(), At(*window, "The Storm"));
    QCOMPARE(*window->CurrentChapter(), 1u);
  }

  // The one bookmark belongs to the book it was set in: Go To Bookmark in
  // another book opens that one and goes there.
  void goToBookmarkReturnsToTheBookItWasSetIn() {
    Shelf shelf;
    const auto window = shelf.Start(shelf.lantern);
    const int storm = At(*window, "Rain came");
    window->riched->SetSelection(storm, 0);
    window->btnSetBookmark->click();
    window->OpenBook(shelf.notes);
    window->btnGoToBookmark->click();
    QCOMPARE(window->ListenersBook(), fs::absolute(shelf.lantern).lexically_normal());
    QCOMPARE(window->riched->SelStart(), storm);

    // The reader's own book, from Recent Books, and back again.
    window->OpenReadersBook();
    QCOMPARE(window->windowTitle(), QString::fromUtf8(kCaption));
    QVERIFY(!window->ListenersBook());
    window->btnGoToBookmark->click();
    QCOMPARE(window->ListenersBook(), fs::absolute(shelf.lantern).lexically_normal());
    QCOMPARE(window->riched->SelStart(), storm);
  }

  // Recent Books: newest first, by title (a file without one by its name),
  // the reader's own book first while another is shown, a missing file
  // greyed, and a choice opens the book.
  void recentBooksListsTheNewestFirst() {
    Shelf shelf;
    const fs::path gone = shelf.folder.Path("gone.txt");
    WriteFile(gone, "Soon gone.\n");
    const auto window = shelf.Start();
    window->OpenBook(gone);
    window->OpenBook(shelf.notes);
    window->OpenBook(shelf.lantern);
    fs::remove(gone);
    window->show();
    QMenu* menu = OpenContextMenu(*window);
    QVERIFY(menu != nullptr);
    QAction* recent = FindEntry(*menu, "Recent Books");
    QVERIFY(recent != nullptr && recent->menu() != nullptr);
    QStringList texts;
    for (const QAction* entry : recent->menu()->actions()) {
      texts << (entry->isSeparator() ? QStringLiteral("-") : Shown(*entry));
    }
    QCOMPARE(texts, (QStringList{"The Voyage of Jasper Tarnwell", "-", "1 The Lantern Keeper",
                                 "2 notes.txt", "3 gone.txt"}));
    const QList<QAction*> entries = recent->menu()->actions();
    // The file in the tooltip: it tells two books of one title apart.
    QCOMPARE(entries[2]->toolTip(),
             QString::fromStdString(fs::absolute(shelf.lantern).lexically_normal().string()));
    QCOMPARE(entries[3]->toolTip(),
             QString::fromStdString(fs::absolute(shelf.notes).lexically_normal().string()));
    QVERIFY(entries[2]->isChecked());
    QVERIFY(entries[3]->isEnabled());
    QVERIFY(!entries[4]->isEnabled());
    entries[3]->trigger();
    menu->close();
    QTRY_COMPARE(window->ListenersBook(), fs::absolute(shelf.notes).lexically_normal());
  }

  // A title is kept with the book, so Recent Books lists it by its title
  // after a restart too, before it is opened again.
  void recentBooksKeepTheirTitlesAcrossARestart() {
    Shelf shelf;
    shelf.Start(shelf.lantern).reset();
    const auto window = shelf.Start();
    window->show();
    QMenu* menu = nullptr;
    QMenu* recent = OpenRecentBooks(*window, menu);
    QVERIFY(recent != nullptr);
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(Shown(*recent->actions()[0]), QStringLiteral("1 The Lantern Keeper"));
    QCOMPARE(recent->actions()[0]->toolTip(),
             QString::fromStdString(fs::absolute(shelf.lantern).lexically_normal().string()));
    menu->close();
    QVERIFY(shelf.folder.SettingsText().find("[Book Titles]") != std::string::npos);
  }

  // The status line names the contents entry the place is in by its own
  // title, with its place among the entries.
  void theStatusLineNamesTheEntryByItsTitle_data() {
    QTest::addColumn<QString>("caretAt");
    QTest::addColumn<QString>("status");
    QTest::newRow("a part") << "Part One" << QString::fromUtf8("Part One · 1 of 3");
    QTest::newRow("a section in it") << "Rain came" << QString::fromUtf8("The Storm · 2 of 3");
    QTest::newRow("the next part") << "Morning found" << QString::fromUtf8("Part Two · 3 of 3");
  }

  void theStatusLineNamesTheEntryByItsTitle() {
    QFETCH(QString, caretAt);
    QFETCH(QString, status);
    Shelf shelf;
    const auto window = shelf.Start(shelf.lantern);
    window->riched->SetSelection(At(*window, caretAt.toUtf8().constData()), 0);
    QVERIFY2(window->statusLine->Status().startsWith(status + QString::fromUtf8(" · ")),
             qPrintable(window->statusLine->Status()));
  }

  // Back from a listener's book through Recent Books, the novel shows in
  // the face and size it was shown in before, its own sizes given way to
  // the listener's choice as at start.
  void theNovelComesBackInTheFontItWasShownIn_data() {
    QTest::addColumn<int>("fontSizeClicks");
    QTest::newRow("the design's size") << 0;
    QTest::newRow("a size of the ladder") << 1;
  }

  void theNovelComesBackInTheFontItWasShownIn() {
    QFETCH(int, fontSizeClicks);
    Shelf shelf;
    shelf.folder.WriteBook(kRichNovel);
    const auto window = shelf.Start();
    window->show();
    for (int click = 0; click < fontSizeClicks; ++click) {
      QTest::mouseClick(window->btnIncreaseFont, Qt::LeftButton);
    }
    const QStringList before = ShownFonts(*window);
    QCOMPARE(before.size(), 1);  // one face and size for all of it
    // The caret is drawn only with the focus, and blinks: away from the text.
    window->btnRead->setFocus();
    const QImage drawn = window->riched->Viewport()->grab().toImage();
    const QString face = window->riched->FontFace();
    const int points = window->riched->FontPointSize();

    window->OpenBook(shelf.lantern);
    const QStringList inTheListenersBook = ShownFonts(*window);
    QMenu* menu = nullptr;
    QMenu* recent = OpenRecentBooks(*window, menu);
    QVERIFY(recent != nullptr);
    QAction* novel = FindEntry(*recent, "The Voyage of Jasper Tarnwell");
    QVERIFY(novel != nullptr);
    novel->trigger();
    menu->close();
    QTRY_VERIFY(!window->ListenersBook());
    QCOMPARE(ShownFonts(*window), before);
    window->btnRead->setFocus();
    QCOMPARE(window->riched->FirstVisiblePosition(), 0);
    QVERIFY(window->riched->Viewport()->grab().toImage() == drawn);
    QCOMPARE(window->riched->FontFace(), face);
    QCOMPARE(window->riched->FontPointSize(), points);
    // The book opened meanwhile was shown in the same choice.
    QCOMPARE(inTheListenersBook.size(), 1);
    QVERIFY2(inTheListenersBook.front().startsWith(before.front().section(':', 0, 0) + ':'),
             qPrintable(inTheListenersBook.join(", ")));
  }

  // Opening a book during a reading ends the reading after its sentence,
  // then opens the book.
  void aBookOpenedDuringAReadingOpensWhenItHasStopped() {
    Shelf shelf;
    const auto window = shelf.Start();
    window->show();
    shelf.log->whileSpeaking = [&](int number) {
      if (number == 1) window->RunAtPumpPoint([&] { window->OpenBook(shelf.notes); });
    };
    shelf.log->speakingTime = std::chrono::milliseconds(20);
    window->btnRead->click();
    QTRY_VERIFY(!window->IsReading());
    QTRY_VERIFY(window->ListenersBook().has_value());
    QVERIFY(window->riched->PlainText().startsWith("Notes on the crossing."));
    QVERIFY(shelf.log->utterances.size() <= 2);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::BooksTest)
#include "books_test.moc"
