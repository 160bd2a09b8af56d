// Font Size + and the links panel, clicked for real.
#include <QDesktopServices>
#include <QHelpEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QUrl>

#include "app/link_addresses.h"
#include "app/tests/window_fixture.h"
#include "app/window_layout.h"

namespace tarnwell::test {

// Stands in for the desktop's handler of web and mail addresses.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Each address the desktop would have opened, as text and in click order; init empties it before
  // every test function.
  QStringList opened;

 public slots:
  // QDesktopServices calls this slot by its name "open" for every registered scheme, so a click on
  // a link is recorded here instead of starting a browser or mail program.
  void open(const QUrl& url) { opened.append(url.toString()); }
};

class FontAndLinksTest : public QObject {
  Q_OBJECT

 private slots:
  // Routes http, https and mailto to recorder_ once for the whole run, so the link tests read
  // their clicks from recorder_.opened.
  void initTestCase() {
    for (const char* scheme : {"http", "https", "mailto"}) {
      QDesktopServices::setUrlHandler(scheme, &recorder_, "open");
    }
  }

  // Unregisters the three schemes so no handler is left pointing at this test object after the
  // run.
  void cleanupTestCase() {
    for (const char* scheme : {"http", "https", "mailto"})
      QDesktopServices::unsetUrlHandler(scheme);
  }

  void init() { recorder_.opened.clear(); }

  void theLadder_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("next");
    // Pairs of current size and the size NextFontSize must give: 15 goes up to 16, 16 jumps to 24,
    // and 48 is the top, so both 48 and an oversized 72 give 48.
    const int rows[][2] = {{8, 16},  {15, 16}, {16, 24}, {23, 24}, {24, 36},
                           {35, 36}, {36, 48}, {48, 48}, {72, 48}};
    for (const auto& row : rows) {
      // Each row is named by its starting size, e.g. "8 points".
      QTest::addRow("%d points", row[0]) << row[0] << row[1];
    }
  }

  void theLadder() {
    QFETCH(int, points);
    QFETCH(int, next);
    QCOMPARE(NextFontSize(points), next);
  }

  void fourClicksReach48PointsAndDisableTheButton() {
    ReaderFixture reader("Some text to enlarge.\r\n");
    TfTarnwellMain& window = *reader.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Selects four characters from position 5, which is "text" in "Some text to enlarge.", so the
    // checks after the clicks can see that the selection survives.
    window.riched->SetSelection(5, 4);
    // The format the caret (at the selection's end) types with.
    const auto caretFormat = [&window] {
      // Built on the first block and moved to SelStart + SelLength, here 5 + 4 = 9, where typing
      // would continue.
      QTextCursor caret(window.riched->Document().begin());
      caret.setPosition(window.riched->SelStart() + window.riched->SelLength());
      return caret.charFormat();
    };
    // Kept so the weight can be compared after all four clicks: enlarging must not change anything
    // else of the caret's format.
    const QTextCharFormat before = caretFormat();
    for (int expected : {16, 24, 36, 48}) {
      QVERIFY(window.btnIncreaseFont->isEnabled());
      // An earlier cursor is not brought back: the click ends on the default one.
      QGuiApplication::setOverrideCursor(Qt::CrossCursor);
      QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
      // No override cursor may be left after the click, even though one was set just before it.
      QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
      QCOMPARE(window.riched->FontPointSize(), expected);
      QCOMPARE(window.riched->FontFace(), QString("Georgia"));
    }
    // After reaching 48, the top of the ladder, the button must be off.
    QVERIFY(!window.btnIncreaseFont->isEnabled());
    // The whole text takes the size; the caret and selection stay.
    QTextCursor start(window.riched->Document().begin());
    // QTextCursor::charFormat gives the format of the character before the cursor, so one step
    // right reads the first character's size.
    start.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(start.charFormat().fontPointSize(), 48.0);
    QCOMPARE(window.riched->SelStart(), 5);
    QCOMPARE(window.riched->SelLength(), 4);
    QCOMPARE(before.fontWeight(), caretFormat().fontWeight());
  }

  void fontSizeKeepsThePlace_data() {
    QTest::addColumn<bool>("caretInView");
    QTest::newRow("a caret in view stays in view") << true;
    QTest::newRow("scrolled away, the top line stays at the top") << false;
  }

  void fontSizeKeepsThePlace() {
    QFETCH(bool, caretInView);
    std::string book;
    // Three hundred wrapping paragraphs make the text far taller than the view, so scrolling and
    // the top line mean something.
    for (int i = 0; i < 300; ++i) {
      book += "Paragraph " + std::to_string(i) +
              " of the voyage, with words enough to wrap across the view once or twice.\r\n";
    }
    ReaderFixture reader(book);
    TfTarnwellMain& window = *reader.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RichTextView& view = *window.riched;
    view.SetSelection(PositionOf(window, "Paragraph 150 "), 0);
    view.ScrollCaret();
    // Sixty lines of scrolling move the caret out of view; the next check confirms the setup
    // matches the row before any click.
    if (!caretInView) view.ScrollLines(60);
    QCOMPARE(view.CaretIsVisible(), caretInView);
    // The first visible position before any click; each later click is measured against it.
    const int top = view.FirstVisiblePosition();

    for (int click = 0; click < 4; ++click) {
      QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
      if (caretInView) {
        QVERIFY2(view.CaretIsVisible(), qPrintable(QString("after click %1").arg(click + 1)));
      } else {
        // Rewrapping may start the top line a little earlier, never a paragraph away.
        QVERIFY(view.FirstVisiblePosition() <= top);
        // The top may move back through rewrapping, but by fewer than 100 positions.
        QVERIFY2(top - view.FirstVisiblePosition() < 100,
                 qPrintable(
                     QString("top moved from %1 to %2").arg(top).arg(view.FirstVisiblePosition())));
      }
    }
    // Four clicks give 16, 24, 36, 48, as in the ladder.
    QCOMPARE(view.FontPointSize(), 48);
  }

  void eachLinkOpensItsAddress_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::newRow("author") << "lblAmosPellingerLink"
                            << "Amos Pellinger" << AuthorLinkAddress;
    // These two share one address.
    QTest::newRow("Millbrook Heron") << "lblMillbrookHeronLink"
                                     << "\"Millbrook Heron\" Lectorin" << SharedTitleLinkAddress;
    QTest::newRow("Nell Harrow") << "lblNellHarrow"
                                 << "\"Nell Harrow\" Lectorin" << SharedTitleLinkAddress;
    QTest::newRow("Quill Banbury") << "lblQuillReader"
                                   << "\"Quill Banbury\" Lectorin" << QuillReaderLinkAddress;
    QTest::newRow("novels") << "lbl4Novels"
                            << "Download my novels" << NovelsLinkAddress;
    QTest::newRow("software") << "lblAllSoftware"
                              << "Check out my other software" << SoftwareLinkAddress;
    QTest::newRow("e-mail") << "lblemail"
                            << "Send me e-mail" << EmailLinkAddress;
  }

  void eachLinkOpensItsAddress() {
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    ReaderFixture reader("Text.\r\n");
    reader.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(reader.window.get()));
    // The label is looked up by object name inside pnlSpeaking, so a renamed or moved label fails
    // here.
    auto* link = reader.window->pnlSpeaking->findChild<QLabel*>(label);
    QVERIFY(link != nullptr);
    QCOMPARE(link->text(), caption);
    QTest::mouseClick(link, Qt::LeftButton);
    // Exactly one address, this row's, must be opened by one click.
    QCOMPARE(recorder_.opened, QStringList{address});
    const QUrl url(address);
    QVERIFY(url.isValid() && !url.isRelative());
    // Only the e-mail label may use the mailto scheme; every other link must not.
    QCOMPARE(url.scheme() == "mailto", label == "lblemail");
  }

  void theLabelsShowThePanelsHint() {
    ReaderFixture reader("Text.\r\n");
    reader.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(reader.window.get()));
    for (QLabel* label : {reader.window->Label1, static_cast<QLabel*>(reader.window->lblemail)}) {
      // Hidden first so the visibility check below reflects this label's hint, not the previous
      // one still showing.
      QToolTip::hideText();
      // A tooltip request at (2, 2) inside the label, with its global position, as a hover would
      // send it.
      QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(label, &hover);
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), QString("You must be online for these links to work"));
    }
  }

  void theHeadingAndThePanelOpenNothing() {
    ReaderFixture reader("Text.\r\n");
    reader.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(reader.window.get()));
    QTest::mouseClick(reader.window->Label1, Qt::LeftButton);
    // A click on the panel itself at (150, 160); together with the heading's click it must open no
    // address and show no message box.
    QTest::mouseClick(reader.window->pnlSpeaking, Qt::LeftButton, {}, QPoint(150, 160));
    QVERIFY(recorder_.opened.isEmpty());
    QVERIFY(reader.boxes.boxes().empty());
  }

 private:
  // One recorder for the whole object, matching the handlers registered once in initTestCase.
  UrlRecorder recorder_;
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::FontAndLinksTest)
#include "font_and_links_test.moc"
