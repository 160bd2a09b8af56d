// The text view on its own: positions that count a line break as two
// characters, search, display lines and scrolling, the text limit and the font,
// and how the editor it wraps takes the focus and passes on menu requests.
#include "app/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>

namespace tarnwell::test {
namespace {

// Gives each text one plain run. Only the last paragraph's endsWithLineBreak is set; earlier ones
// keep their default.
RichDocument Paragraphs(std::initializer_list<const char*> texts, bool lastEndsWithBreak = true) {
  RichDocument document;
  for (const char* text : texts) {
    RichParagraph paragraph;
    paragraph.runs.push_back(TextRun{text, false, false, false, 0});
    document.paragraphs.push_back(paragraph);
  }
  document.paragraphs.back().endsWithLineBreak = lastEndsWithBreak;
  return document;
}

// The pixels of the view's text area painted in the selection colour.
int HighlightedPixels(RichTextView& view, const QColor& highlight) {
  // Counts only exact colour matches, so anti-aliased edges of the selection are not included.
  const QImage image = view.Viewport()->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
  }
  return count;
}

}  // namespace

class RichTextViewTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls init before each test function, so every test gets a fresh 300 by 200 view. The
  // large limit keeps loads whole everywhere except in theTextLimitCutsALoad.
  void init() {
    view_ = std::make_unique<RichTextView>();
    view_->resize(300, 200);
    view_->SetTextLimit(0xFFFFF);
  }

  void thePlainTextSpellsEveryBreakAsTwoCharacters() {
    view_->LoadDocument(Paragraphs({"ab", "", "c…é\u00a0\tжz"}));
    QCOMPARE(view_->PlainText(), QString::fromUtf8("ab\r\n\r\nc…é\u00a0\tжz\r\n"));
    // 15 = "ab\r\n" (4) + "\r\n" (2) + seven characters, each of …, é, the no-break space and ж
    // being one UTF-16 unit, + "\r\n" (2).
    QCOMPARE(view_->TextLength(), 15);
  }

  void selectionsUseThoseCharacters_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("selected");
    // Text: "ab\r\n\r\ncd\r\n" (positions 0..9, length 10).
    QTest::newRow("first paragraph with its break") << 0 << 4 << 0 << 4 << "ab\r\n";
    QTest::newRow("from inside to the next line feed") << 1 << 3 << 1 << 3 << "b\r\n";
    QTest::newRow("the blank line") << 4 << 2 << 4 << 2 << "\r\n";
    QTest::newRow("after two breaks") << 6 << 2 << 6 << 2 << "cd";
    QTest::newRow("a caret") << 7 << 0 << 7 << 0 << "";
    // Between a break's two characters is taken as the break's start.
    QTest::newRow("inside a break") << 3 << 0 << 2 << 0 << "";
    // The start is clamped to the length, 10, and nothing is left to select there.
    QTest::newRow("past the end") << 50 << 3 << 10 << 0 << "";
    QTest::newRow("before the start") << -5 << 0 << 0 << 0 << "";
  }

  void selectionsUseThoseCharacters() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, selected);
    view_->LoadDocument(Paragraphs({"ab", "", "cd"}));
    view_->SetSelection(start, length);
    QCOMPARE(view_->SelStart(), selStart);
    QCOMPARE(view_->SelLength(), selLength);
    QCOMPARE(view_->SelectedText(), selected);
  }

  void findTextSearchesARangeIgnoringCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("found");
    // Text: "ab\r\n\r\ncD\r\n".
    QTest::newRow("first line feed") << "\n" << 0 << 10 << 3;
    QTest::newRow("next line feed") << "\n" << 4 << 10 << 5;
    // "Cd" matches "cD" at 6 and 7 because case is ignored.
    QTest::newRow("any case") << "Cd" << 0 << 10 << 6;
    // The match would end at 8, past the range end 7, so it is not found.
    QTest::newRow("must end inside the range") << "cd" << 0 << 7 << -1;
    QTest::newRow("absent") << "x" << 0 << 10 << -1;
    QTest::newRow("from the end") << "\n" << 10 << 10 << -1;
    QTest::newRow("from past the end") << "\n" << 12 << 20 << -1;
  }

  void findTextSearchesARangeIgnoringCase() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, found);
    view_->LoadDocument(Paragraphs({"ab", "", "cD"}));
    QCOMPARE(view_->FindText(text, from, to), found);
  }

  void theTextLimitCutsALoad() {
    view_->SetTextLimit(7);
    view_->LoadDocument(Paragraphs({"abc", "defgh", "ij"}));
    // The limit counts break characters too: "abc\r\n" is 5, plus "de" is 7.
    QCOMPARE(view_->PlainText(), QString("abc\r\nde"));
  }

  void scrollingCountsDisplayLines() {
    std::string longParagraph;
    // 400 words of 5 characters, 2000 in all, wrap into many display lines at this width.
    for (int word = 0; word < 400; ++word) longParagraph += "word ";
    RichDocument document = Paragraphs({"one", "two"});
    document.paragraphs.push_back(Paragraphs({longParagraph.c_str()}).paragraphs.front());
    // 60 copies of "one" bring the document to 63 paragraphs.
    for (int line = 0; line < 60; ++line) document.paragraphs.push_back(document.paragraphs[0]);
    view_->LoadDocument(document);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));

    QCOMPARE(view_->FirstVisibleLine(), 0);
    view_->ScrollLines(7);
    QCOMPARE(view_->FirstVisibleLine(), 7);
    view_->ScrollLines(-3);
    // 7 - 3 = 4. Lines are counted from the top, and scrolling up past it clamps at 0.
    QCOMPARE(view_->FirstVisibleLine(), 4);
    view_->ScrollLines(-100);
    QCOMPARE(view_->FirstVisibleLine(), 0);
    // The long paragraph wraps: far more display lines than paragraphs, and
    // a scroll past the end stops at the last page.
    view_->ScrollLines(1000000);
    const int last = view_->FirstVisibleLine();
    // With only 63 paragraphs, a last first line above 63 shows that display lines are counted,
    // not paragraphs.
    QVERIFY2(last > 63, qPrintable(QString::number(last)));
    view_->ScrollLines(1);
    QCOMPARE(view_->FirstVisibleLine(), last);

    view_->SetSelection(0, 0);
    view_->ScrollCaret();
    QCOMPARE(view_->FirstVisibleLine(), 0);
  }

  void eachParagraphKeepsItsAlignment() {
    RichDocument document = Paragraphs({"centred", "left", "right"});
    document.paragraphs[0].alignment = ParagraphAlignment::Center;
    document.paragraphs[2].alignment = ParagraphAlignment::Right;
    view_->LoadDocument(document);
    const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight};
    for (int block = 0; block < 3; ++block) {
      // The mask drops any vertical alignment bits, so only the horizontal one is compared.
      QCOMPARE(view_->Document().findBlockByNumber(block).blockFormat().alignment() &
                   Qt::AlignHorizontal_Mask,
               expected[block]);
    }
  }

  // Headings, lists, quotes and code of a marked-up book: shaped, and the text
  // unchanged, so positions stay those of the document's plain text.
  void markedUpParagraphsKeepTheirShape() {
    RichDocument document = Paragraphs({"Heading", "item", "nested", "quote", "code", "after"});
    document.paragraphs[0].headingLevel = 2;
    document.paragraphs[1].bulleted = true;
    document.paragraphs[1].indentLevel = 1;
    document.paragraphs[2].bulleted = true;
    document.paragraphs[2].indentLevel = 2;
    document.paragraphs[3].indentLevel = 1;
    document.paragraphs[4].runs[0].monospace = true;
    view_->LoadDocument(document);
    QCOMPARE(view_->PlainText(),
             QString("Heading\r\nitem\r\nnested\r\nquote\r\ncode\r\nafter\r\n"));
    const QTextDocument& shown = view_->Document();
    QCOMPARE(shown.findBlockByNumber(0).blockFormat().headingLevel(), 2);
    // Seven blocks: the final break leaves an empty block after "after". A list item's indent
    // comes from its list's format, other blocks' indent from their block format.
    const int indents[] = {0, 1, 2, 1, 0, 0, 0};
    const bool bullets[] = {false, true, true, false, false, false, false};
    for (int block = 0; block < shown.blockCount(); ++block) {
      const QTextBlock shape = shown.findBlockByNumber(block);
      const int indent =
          shape.textList() ? shape.textList()->format().indent() : shape.blockFormat().indent();
      QCOMPARE(indent, indents[block]);
      QCOMPARE(shape.textList() != nullptr, bullets[block]);
      if (shape.textList()) QCOMPARE(shape.textList()->format().style(), QTextListFormat::ListDisc);
    }
    QTextCursor code(shown.findBlockByNumber(4));
    // A cursor's charFormat is that of the character before it, so it moves one step in to read
    // the first character of the block.
    code.setPosition(code.position() + 1);
    QVERIFY(code.charFormat().fontFixedPitch());
    QTextCursor plain(shown.findBlockByNumber(5));
    plain.setPosition(plain.position() + 1);
    QVERIFY(!plain.charFormat().fontFixedPitch());
  }

  // The bullet is drawn in the margin beside its item; an indented paragraph
  // without one leaves that margin blank.
  void aBulletIsDrawnBesideItsItem() {
    RichDocument document = Paragraphs({"item", "quote"});
    document.paragraphs[0].bulleted = true;
    document.paragraphs[0].indentLevel = 1;
    document.paragraphs[1].indentLevel = 1;
    view_->LoadDocument(document);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    const QImage image = view_->Viewport()->grab().toImage();
    const auto inkBeforeText = [&](int blockNumber) {
      const QTextBlock block = view_->Document().findBlockByNumber(blockNumber);
      const QRectF bounds = view_->Document().documentLayout()->blockBoundingRect(block);
      // The text starts at the block's left edge plus its first line's x offset. Dark pixels
      // (lightness under 128) to the left of that, across the block's height, are counted as ink.
      const int textStart = static_cast<int>(bounds.left() + block.layout()->lineAt(0).x());
      int ink = 0;
      for (int y = static_cast<int>(bounds.top()); y < static_cast<int>(bounds.bottom()); ++y) {
        for (int x = 0; x < textStart; ++x) ink += image.pixelColor(x, y).lightness() < 128;
      }
      return ink;
    };
    QVERIFY(inkBeforeText(0) > 0);
    // The indented paragraph without a bullet leaves its margin free of dark pixels.
    QCOMPARE(inkBeforeText(1), 0);
  }

  void theFontAppliesToTheWholeTextKeepingItsStyle() {
    RichDocument document = Paragraphs({"plain"});
    // A second run in bold at size 20, which SetTextFont is expected to override.
    document.paragraphs.front().runs.push_back(TextRun{" bold", true, false, false, 20});
    view_->LoadDocument(document);
    view_->SetTextFont("Georgia", 24);
    QCOMPARE(view_->FontFace(), QString("Georgia"));
    QCOMPARE(view_->FontPointSize(), 24);
    QTextCursor cursor(view_->Document().begin());
    // The character before position 8 lies in " bold", which starts at 5.
    cursor.setPosition(8);
    // The size takes the new font's 24, while the bold weight of the run stays.
    QCOMPARE(cursor.charFormat().fontPointSize(), 24.0);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
  }

  void aClickGivesTheFocusAndOnlyTheFocusShowsTheSelection() {
    // With ClickFocus, only the mouse click below can give the focus.
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->LoadDocument(Paragraphs({"A selected line of text"}));
    view_->show();
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    view_->clearFocus();
    QVERIFY(!view_->hasFocus());
    QTest::mouseClick(view_->Viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QVERIFY(view_->hasFocus());

    view_->SetSelection(0, 10);
    const QColor highlight =
        view_->Viewport()->palette().color(QPalette::Active, QPalette::Highlight);
    QVERIFY(HighlightedPixels(*view_, highlight) > 0);
    view_->clearFocus();
    // Without the focus the selection is painted in no highlight pixels, even though it is still
    // set.
    QCOMPARE(HighlightedPixels(*view_, highlight), 0);
    view_->setFocus();  // as the read loop does
    QVERIFY(HighlightedPixels(*view_, highlight) > 0);
  }

  void eachMoveOfTheCaretIsTold() {
    view_->LoadDocument(Paragraphs({"ab", "cd"}));
    QSignalSpy moved(view_.get(), &RichTextView::CaretMoved);
    // Positions 4 to 6 select "cd", the second paragraph.
    view_->SetSelection(4, 2);
    QCOMPARE(moved.size(), 1);
    view_->SetSelection(4, 2);  // the same place: no move
    QCOMPARE(moved.size(), 1);
  }

  void aMenuRequestAnywhereInTheViewIsTheViews_data() {
    QTest::addColumn<QContextMenuEvent::Reason>("reason");
    QTest::newRow("right click on the text") << QContextMenuEvent::Mouse;
    QTest::newRow("menu key") << QContextMenuEvent::Keyboard;
  }

  // The window gives the view its menu through the view's own policy and
  // signal; the editor inside must pass every request up, in the view's
  // coordinates, where the menu then opens.
  void aMenuRequestAnywhereInTheViewIsTheViews() {
    QFETCH(QContextMenuEvent::Reason, reason);
    // With CustomContextMenu the view emits customContextMenuRequested instead of opening a menu,
    // which the spy then counts.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->LoadDocument(Paragraphs({"Some text"}));
    view_->show();
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    view_->setFocus();
    QSignalSpy requested(view_.get(), &QWidget::customContextMenuRequested);
    // A right click lands on the painted text; the menu key on the focus.
    QWidget* receiver =
        reason == QContextMenuEvent::Mouse ? view_->Viewport() : QApplication::focusWidget();
    const QPoint at(30, 12);
    QContextMenuEvent event(reason, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    QCOMPARE(requested.size(), 1);
    // The signal's point must be the event position mapped from the receiver into the view's own
    // coordinates.
    QCOMPARE(requested.front().front().toPoint(), receiver->mapTo(view_.get(), at));
  }

  void byDefaultTheViewOffersItsStandardMenu() {
    view_->LoadDocument(Paragraphs({"Some text"}));
    view_->show();
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    const QPoint at(30, 12);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view_->Viewport()->mapToGlobal(at));
    QApplication::sendEvent(view_->Viewport(), &event);
    // The standard menu opens as the active popup. It is closed at the end so that it does not
    // stay open into the next test.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    // The joined action texts are printed when the check fails.
    QVERIFY2(texts.join('|').contains(QStringLiteral("Select All")), qPrintable(texts.join('|')));
    menu->close();
  }

 private:
  // Recreated in init for every test, so no state carries over between tests.
  std::unique_ptr<RichTextView> view_;
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::RichTextViewTest)
#include "rich_text_view_test.moc"
