#include "app/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/tinted_text_edit.h"

namespace tarnwell {
namespace {

// The document keeps one separator character between blocks; the view's
// plain text spells each as "\r\n".
constexpr int kBreakWidth = 2;

Qt::Alignment ToQtAlignment(ParagraphAlignment alignment) {
  switch (alignment) {
    case ParagraphAlignment::Center:
      return Qt::AlignHCenter;
    case ParagraphAlignment::Right:
      return Qt::AlignRight;
    case ParagraphAlignment::Justify:
      return Qt::AlignJustify;
    case ParagraphAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

QTextCharFormat ToCharFormat(const TextRun& run) {
  QTextCharFormat format;
  format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.italic);
  format.setFontUnderline(run.underline);
  if (run.fontSizeHalfPoints > 0) format.setFontPointSize(run.fontSizeHalfPoints / 2.0);
  if (run.monospace) {
    format.setFontFamilies({QStringLiteral("monospace")});
    format.setFontStyleHint(QFont::Monospace);
    format.setFontFixedPitch(true);
  }
  return format;
}

// A marked-up book's paragraph shapes; rich text leaves them at their defaults.
// The bullet is drawn beside the text, never part of it.
void ShapeBlock(QTextCursor& cursor, const RichParagraph& paragraph) {
  QTextBlockFormat blockFormat;
  blockFormat.setAlignment(ToQtAlignment(paragraph.alignment));
  blockFormat.setIndent(paragraph.indentLevel);
  blockFormat.setHeadingLevel(paragraph.headingLevel);
  cursor.setBlockFormat(blockFormat);
  if (paragraph.bulleted) {
    QTextListFormat bullet;
    bullet.setStyle(QTextListFormat::ListDisc);
    bullet.setIndent(paragraph.indentLevel);
    cursor.createList(bullet);
  }
}

}  // namespace

RichTextView::RichTextView(QWidget* parent) : QWidget(parent), editor_(new TintedTextEdit(this)) {
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(editor_);
  // The editor takes the focus; a policy set on the view from now on passes
  // to it, so a view without a tab stop has an editor without one.
  setFocusProxy(editor_);
  setFocusPolicy(editor_->focusPolicy());
  // The view's context-menu policy decides: the editor passes the request up.
  editor_->setContextMenuPolicy(Qt::NoContextMenu);

  editor_->setReadOnly(true);
  editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  editor_->setAcceptRichText(false);
  editor_->setUndoRedoEnabled(false);
  editor_->setLineWrapMode(QTextEdit::WidgetWidth);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->document()->setDocumentMargin(2);
  connect(editor_->document(), &QTextDocument::contentsChanged, this,
          [this] { plainTextCurrent_ = false; });
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &RichTextView::CaretMoved);
  // The selection shows only while the view has the focus.
  QPalette colours = editor_->palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight,
                   colours.color(QPalette::Inactive, QPalette::Base));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   colours.color(QPalette::Inactive, QPalette::Text));
  editor_->setPalette(colours);
}

void RichTextView::ClearText() {
  editor_->document()->clear();
}

void RichTextView::LoadDocument(const RichDocument& document) {
  ClearText();
  QTextCursor cursor(editor_->document());
  cursor.beginEditBlock();
  int room = textLimit_;
  for (const RichParagraph& paragraph : document.paragraphs) {
    if (room <= 0) break;
    ShapeBlock(cursor, paragraph);
    for (const TextRun& run : paragraph.runs) {
      QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      // A run may itself hold line breaks (plain-text books); each is one block.
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (text.size() > room) text.truncate(room);
      room -= static_cast<int>(text.size()) + static_cast<int>(text.count('\n'));
      cursor.insertText(text, ToCharFormat(run));
      if (room <= 0) break;
    }
    if (paragraph.endsWithLineBreak && room >= kBreakWidth) {
      cursor.insertBlock();
      room -= kBreakWidth;
    }
  }
  cursor.endEditBlock();
  // Shown as the text it replaces was: the book's own faces and sizes give
  // way to the listener's choice.
  if (chosenFace_) MergeChosenFont();
  QTextCursor start(editor_->document());
  editor_->setTextCursor(start);
}

QString RichTextView::PlainText() const {
  if (!plainTextCurrent_) {
    // The raw text keeps no-break spaces, which the reading treats as text.
    plainText_ = editor_->document()->toRawText();
    plainText_.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    plainTextCurrent_ = true;
  }
  return plainText_;
}

int RichTextView::TextLength() const {
  const int documentLength =
      editor_->document()->characterCount() - 1;  // without the final separator
  return documentLength + (editor_->document()->blockCount() - 1) * (kBreakWidth - 1);
}

int RichTextView::ToViewPosition(int documentPosition) const {
  const QTextBlock block = editor_->document()->findBlock(documentPosition);
  const int blockNumber =
      block.isValid() ? block.blockNumber() : editor_->document()->blockCount() - 1;
  return documentPosition + blockNumber * (kBreakWidth - 1);
}

int RichTextView::ToDocumentPosition(int viewPosition) const {
  if (viewPosition <= 0) return 0;
  // Block n starts at view position documentStart + n; find the last block
  // starting at or before the position.
  int low = 0;
  int high = editor_->document()->blockCount() - 1;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    const int start = editor_->document()->findBlockByNumber(middle).position() + middle;
    if (start <= viewPosition) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const QTextBlock block = editor_->document()->findBlockByNumber(low);
  const int offset = viewPosition - (block.position() + low);
  const int blockTextLength = block.length() - 1;
  return block.position() + std::min(offset, blockTextLength);
}

int RichTextView::SelStart() const {
  return ToViewPosition(editor_->textCursor().selectionStart());
}

int RichTextView::SelLength() const {
  const QTextCursor cursor = editor_->textCursor();
  return ToViewPosition(cursor.selectionEnd()) - ToViewPosition(cursor.selectionStart());
}

QString RichTextView::SelectedText() const {
  const int start = SelStart();
  return PlainText().mid(start, SelLength());
}

void RichTextView::SetSelection(int start, int length) {
  const int from = ToDocumentPosition(start);
  const int to = ToDocumentPosition(start + std::max(length, 0));
  QTextCursor cursor(editor_->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  // Setting the same selection again would still repaint the view, and a
  // reading waiting at the end of the text sets it at every event.
  if (cursor == editor_->textCursor()) return;
  const int scroll = editor_->verticalScrollBar()->value();
  editor_->setTextCursor(cursor);
  editor_->verticalScrollBar()->setValue(scroll);
}

int RichTextView::FindText(const QString& text, int from, int to) const {
  const QString& whole = PlainText();
  const int end = std::min(to, static_cast<int>(whole.size()));
  if (from < 0 || from >= end || text.isEmpty()) return -1;
  const qsizetype found = whole.indexOf(text, from, Qt::CaseInsensitive);
  if (found < 0 || found + text.size() > end) return -1;
  return static_cast<int>(found);
}

qreal RichTextView::DisplayLineTop(int line) const {
  QAbstractTextDocumentLayout* layout = editor_->document()->documentLayout();
  int counted = 0;
  for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
    const QRectF bounds = layout->blockBoundingRect(block);  // lays the block out
    const int lines = block.layout()->lineCount();
    if (line < counted + lines) return bounds.top() + block.layout()->lineAt(line - counted).y();
    counted += lines;
  }
  return 0;
}

int RichTextView::DisplayLineAt(qreal y) const {
  QAbstractTextDocumentLayout* layout = editor_->document()->documentLayout();
  int counted = 0;
  for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
    const QRectF bounds = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      if (bounds.top() + line.y() + line.height() > y) return counted + i;
    }
    counted += lines->lineCount();
  }
  return std::max(counted - 1, 0);
}

int RichTextView::DisplayLineCount() const {
  return DisplayLineAt(editor_->document()->size().height()) + 1;
}

int RichTextView::FirstVisiblePosition() const {
  return ToViewPosition(editor_->cursorForPosition(QPoint(0, 0)).position());
}

int RichTextView::FirstVisibleLine() const {
  // Half a pixel down: a scroll offset is rounded to whole pixels, a line top is not.
  return DisplayLineAt(editor_->verticalScrollBar()->value() + 0.5);
}

void RichTextView::ScrollLines(int lines) {
  const long long target = static_cast<long long>(FirstVisibleLine()) + lines;
  const int line = static_cast<int>(std::clamp<long long>(target, 0, DisplayLineCount() - 1));
  const int offset = line == 0 ? 0 : qRound(DisplayLineTop(line));
  editor_->verticalScrollBar()->setValue(offset);
}

void RichTextView::ScrollCaret() {
  editor_->ensureCursorVisible();
}

void RichTextView::ScrollToTop(int position) {
  QTextCursor at(editor_->document());
  at.setPosition(ToDocumentPosition(position));
  QScrollBar* bar = editor_->verticalScrollBar();
  bar->setValue(bar->value() + editor_->cursorRect(at).top() - editor_->viewport()->rect().top());
}

bool RichTextView::CaretIsVisible() const {
  return editor_->viewport()->rect().intersects(editor_->cursorRect());
}

void RichTextView::ScrollDocumentRangeIntoView(int from, int to) {
  QTextCursor start(editor_->document());
  start.setPosition(from);
  QTextCursor end(editor_->document());
  end.setPosition(to);
  const QRect area = editor_->viewport()->rect();
  const QRect first = editor_->cursorRect(start);
  const QRect last = editor_->cursorRect(end);
  if (area.contains(first) && area.contains(last)) return;
  QScrollBar* bar = editor_->verticalScrollBar();
  // The start of the range at the top; the end too when the range fits.
  int shift = first.top() - area.top();
  if (first.top() >= area.top() && last.bottom() - first.top() < area.height()) {
    shift = last.bottom() - area.bottom();
  }
  bar->setValue(bar->value() + shift);
}

void RichTextView::ShowSpokenRange(int start, int length) {
  spokenStart_ = start;
  spokenLength_ = std::max(length, 0);
  const int from = ToDocumentPosition(start);
  const int to = ToDocumentPosition(start + spokenLength_);
  editor_->SetTint(from, to);
  ScrollDocumentRangeIntoView(from, to);
}

void RichTextView::ClearSpokenRange() {
  spokenStart_ = -1;
  spokenLength_ = 0;
  editor_->SetTint(0, 0);
}

std::pair<int, int> RichTextView::SpokenRange() const {
  return {spokenStart_, spokenLength_};
}

QString RichTextView::FontFace() const {
  return editor_->document()->defaultFont().family();
}

int RichTextView::FontPointSize() const {
  return editor_->document()->defaultFont().pointSize();
}

void RichTextView::MergeChosenFont() {
  QFont font = editor_->document()->defaultFont();
  font.setFamily(*chosenFace_);
  font.setPointSize(chosenPointSize_);
  editor_->document()->setDefaultFont(font);
  QTextCharFormat format;
  format.setFontFamilies({*chosenFace_});
  format.setFontPointSize(chosenPointSize_);
  QTextCursor all(editor_->document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format);
}

void RichTextView::SetTextFont(const QString& face, int pointSize) {
  const bool keepCaret = CaretIsVisible();
  const int topOfView = ToDocumentPosition(FirstVisiblePosition());
  chosenFace_ = face;
  chosenPointSize_ = pointSize;
  // A font changes no text: the plain text made before stays, so that a
  // long book's first Read after start-up need not make it again.
  const bool plainTextWasCurrent = plainTextCurrent_;
  MergeChosenFont();
  plainTextCurrent_ = plainTextWasCurrent;

  if (spokenStart_ >= 0) {
    ScrollDocumentRangeIntoView(ToDocumentPosition(spokenStart_),
                                ToDocumentPosition(spokenStart_ + spokenLength_));
  } else if (keepCaret) {
    editor_->ensureCursorVisible();
  } else {
    QTextCursor top(editor_->document());
    top.setPosition(topOfView);
    editor_->verticalScrollBar()->setValue(editor_->verticalScrollBar()->value() +
                                           editor_->cursorRect(top).top());
  }
}

QRect RichTextView::CaretRect() const {
  return editor_->cursorRect();
}

void RichTextView::SetAccessibleText(const QString& name, const QString& description) {
  editor_->setAccessibleName(name);
  editor_->setAccessibleDescription(description);
}

QMenu* RichTextView::CreateStandardContextMenu(QPoint position) {
  // The editor takes the place in its document, which scrolls under its viewport.
  const QPoint inViewport = editor_->viewport()->mapFrom(this, position);
  const QPoint scrolled(editor_->horizontalScrollBar()->value(),
                        editor_->verticalScrollBar()->value());
  return editor_->createStandardContextMenu(inViewport + scrolled);
}

void RichTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QWidget* RichTextView::Viewport() const {
  return editor_->viewport();
}

const QTextDocument& RichTextView::Document() const {
  return *editor_->document();
}

}  // namespace tarnwell
