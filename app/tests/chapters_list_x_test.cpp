// A long book's chapters on a real X server: more than fit a menu on the
// screen, they come in a list of their own, opened with Ctrl+G or from the
// context menu, narrowed by typing and chosen with Enter. A short book keeps
// its Chapters submenu.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <fstream>
#include <string>

#include "app/controls_menu.h"
#include "app/pick_list.h"
#include "app/tests/window_fixture.h"
#include "app/tests/x_window_test.h"
#include "testing/epub_builder.h"

namespace tarnwell::test {
namespace {

// A book of `chapters` chapters in three parts, each part one document, its
// chapters headed within it: "Chapter 7. The Watch". The contents
// nest the chapters under their parts.
std::string PartedEpub(int chapters) {
  const char* const kParts[] = {"Part One", "Part Two", "Part Three"};
  const int perPart = (chapters + 2) / 3;
  EpubBook book;
  book.title = "The Long Watch";
  int chapter = 1;
  for (int part = 0; part < 3 && chapter <= chapters; ++part) {
    const std::string file = "part" + std::to_string(part + 1) + ".xhtml";
    std::string body = std::string("<h1>") + kParts[part] + "</h1>";
    book.contents.push_back({kParts[part], file, 1});
    for (int inPart = 0; inPart < perPart && chapter <= chapters; ++inPart, ++chapter) {
      const std::string id = "c" + std::to_string(chapter);
      const std::string title = "Chapter " + std::to_string(chapter) + ". The Watch";
      body += "<h2 id=\"" + id + "\">" + title + "</h2><p>The sea was calm in watch " +
              std::to_string(chapter) + ".</p>";
      book.contents.push_back({title, file + "#" + id, 2});
    }
    book.chapters.push_back({file, XhtmlDocument(kParts[part], body)});
  }
  return MakeEpub(book);
}

constexpr char kShortBook[] = "The ferry crossed.\r\n";

// A window on a book of `chapters` chapters, shown and active.
struct LongBookWindow {
  explicit LongBookWindow(int chapters) : reader(kShortBook) {
    const std::filesystem::path book = reader.folder.Path("long-watch.epub");
    std::ofstream(book, std::ios::binary) << PartedEpub(chapters);
    reader.window->OpenBook(book);
  }
  ReaderFixture reader;
};

// The chapters list when it has opened and has the keyboard, else null.
PickList* WaitForChaptersList() {
  PickList* list = nullptr;
  const bool opened = QTest::qWaitFor(
      [&list] {
        list = qobject_cast<PickList*>(QApplication::activeWindow());
        return list != nullptr && list->SearchField()->hasFocus();
      },
      kMenuWaitMs);
  return opened ? list : nullptr;
}

// Types `text` on the X server's keyboard into the window that has it.
void Type(QWidget& window, const QString& text) {
  for (const QChar c : text) QTest::keyClick(window.windowHandle(), c.toLatin1());
}

// The choosable entries the list shows, in order.
QStringList ShownChapters(const QTreeWidget& list) {
  QStringList shown;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&list)); *it != nullptr; ++it) {
    if (!(*it)->isHidden() && (*it)->childCount() == 0) shown.append((*it)->text(0));
  }
  return shown;
}

QString CurrentTitle(const TfTarnwellMain& window) {
  const auto current = window.CurrentChapter();
  return current ? QString::fromStdString(window.Chapters()[*current].title) : QString("none");
}

// The context menu at the caret, from the keyboard.
QMenu* OpenContextMenu(TfTarnwellMain& window) {
  PressKey(window, Qt::SHIFT | Qt::Key_F10);
  return WaitForPopup();
}

}  // namespace

class ChaptersListXTest : public QObject {
  Q_OBJECT

 private slots:
  // Ctrl+G on a long book: the list, nested as the contents nest, with the
  // chapter the caret is in highlighted where the listener can see it;
  // typing narrows it, Enter goes there.
  void ctrlGOpensTheListWhereTypingFindsAChapter() {
    LongBookWindow book(141);
    TfTarnwellMain& window = *book.reader.window;
    QCOMPARE(window.Chapters().size(), std::size_t{144});
    ShowActive(window);
    window.GoToChapter(135);  // "Chapter 133", near the end
    const QString before = CurrentTitle(window);
    QVERIFY2(before.startsWith("Chapter 133."), qPrintable(before));

    PressKey(window, Qt::CTRL | Qt::Key_G);
    PickList* list = WaitForChaptersList();
    QVERIFY2(list != nullptr, "no chapters list opened");
    QVERIFY(ActivePopup() == nullptr);
    QTreeWidget& tree = *list->List();
    QCOMPARE(tree.topLevelItemCount(), 3);
    QCOMPARE(tree.topLevelItem(2)->text(0), QString("Part Three"));
    QCOMPARE(tree.topLevelItem(2)->childCount(), 47);
    QVERIFY(tree.currentItem() != nullptr);
    QCOMPARE(tree.currentItem()->text(0), before);
    QVERIFY2(tree.viewport()->rect().contains(tree.visualItemRect(tree.currentItem())),
             "the highlighted chapter is off the list's view");

    Type(*list, "104");
    QTRY_COMPARE(ShownChapters(tree), QStringList{"Chapter 104. The Watch"});
    const QPointer<PickList> closing(list);
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY2(CurrentTitle(window).startsWith("Chapter 104."), qPrintable(CurrentTitle(window)));
    QTRY_VERIFY(closing.isNull());
  }

  // Up and Down from the search field move through what is shown.
  void arrowsMoveThroughTheNarrowedList() {
    LongBookWindow book(141);
    TfTarnwellMain& window = *book.reader.window;
    ShowActive(window);
    PressKey(window, Qt::CTRL | Qt::Key_G);
    PickList* list = WaitForChaptersList();
    QVERIFY(list != nullptr);
    Type(*list, "chapter 10");  // 10 and 100 to 109
    QTRY_COMPARE(ShownChapters(*list->List()).size(), 11);
    QTest::keyClick(list->windowHandle(), Qt::Key_Down);
    QTest::keyClick(list->windowHandle(), Qt::Key_Down);
    QVERIFY(list->SearchField()->hasFocus());
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
    // Chapter 10 first, then Part Three, which holds the rest, then 100.
    QTRY_VERIFY2(CurrentTitle(window).startsWith("Chapter 100."), qPrintable(CurrentTitle(window)));
  }

  // From the context menu the long book's Chapters entry opens the list; a
  // book whose chapters fit keeps its submenu.
  void theMenuHasASubmenuOnlyForChaptersThatFit_data() {
    QTest::addColumn<int>("chapters");
    QTest::addColumn<bool>("submenu");
    // The parts count among the entries: 27 chapters make 30 entries.
    QTest::newRow("30 entries") << 27 << true;
    QTest::newRow("31 entries") << 28 << false;
    QTest::newRow("144 entries") << 141 << false;
  }

  void theMenuHasASubmenuOnlyForChaptersThatFit() {
    QFETCH(int, chapters);
    QFETCH(bool, submenu);
    LongBookWindow book(chapters);
    TfTarnwellMain& window = *book.reader.window;
    ShowActive(window);
    QMenu* menu = OpenContextMenu(window);
    QVERIFY(menu != nullptr);
    QVERIFY(DownTo(*menu, "Chapters"));
    QCOMPARE(menu->activeAction()->menu() != nullptr, submenu);
    QCOMPARE(menu->activeAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    if (submenu) {
      QMenu* list = RightInto(*menu);
      QVERIFY(list != nullptr);
      QCOMPARE(list->actions().size(), chapters + 3);
      QTest::keyClick(list, Qt::Key_Escape);
      QTest::keyClick(menu, Qt::Key_Escape);
      return;
    }
    QTest::keyClick(menu, Qt::Key_Return);
    PickList* list = WaitForChaptersList();
    QVERIFY2(list != nullptr, "the menu's Chapters opened no list");
    Type(*list, QString("chapter %1").arg(chapters));
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY2(CurrentTitle(window).startsWith(QString("Chapter %1.").arg(chapters)),
                 qPrintable(CurrentTitle(window)));
  }

  // A second Ctrl+G brings the open list forward rather than a second one.
  void aSecondCtrlGKeepsOneList() {
    LongBookWindow book(141);
    TfTarnwellMain& window = *book.reader.window;
    ShowActive(window);
    PressKey(window, Qt::CTRL | Qt::Key_G);
    PickList* list = WaitForChaptersList();
    QVERIFY(list != nullptr);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    PressKey(window, Qt::CTRL | Qt::Key_G);
    QCOMPARE(WaitForChaptersList(), list);
    QCOMPARE(window.findChildren<PickList*>().size(), 1);
    QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(window.findChildren<PickList*>().isEmpty());
  }
};

}  // namespace tarnwell::test

TARNWELL_X_TEST_MAIN(tarnwell::test::ChaptersListXTest)
#include "chapters_list_x_test.moc"
