/*
 * Keeps the tinted range as a document cursor and turns it, line by line, into a pixel region.
 * After QTextEdit's own painting, each paint draws that region again, so the tint and its text lie
 * on top.
 */
#include "app/tinted_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace tarnwell {

TintedTextEdit::TintedTextEdit(QWidget* parent) : QTextEdit(parent) {}

void TintedTextEdit::SetTint(int from, int to) {
  if (from >= to) {
    // A null cursor is how TintedArea tells that there is no tint.
    tinted_ = QTextCursor();
  } else {
    tinted_ = QTextCursor(document());
    tinted_.setPosition(from);
    tinted_.setPosition(to, QTextCursor::KeepAnchor);
  }
  // Nothing is painted here; the update schedules a paintEvent that reads the new range.
  viewport()->update();
}

QRegion TintedTextEdit::TintedArea() const {
  QRegion area;
  if (tinted_.isNull() || !tinted_.hasSelection()) return area;
  const int from = tinted_.selectionStart();
  const int to = tinted_.selectionEnd();
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    const QTextLayout* layout = block.layout();
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const int blockFrom = std::max(from - block.position(), 0);
    // Using length() - 1 leaves out the block's separator, so a range running past a paragraph's
    // end tints nothing beyond its last character.
    const int blockTo = std::min(to - block.position(), block.length() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int lineFrom = std::max(blockFrom, line.textStart());
      const int lineTo = std::min(blockTo, line.textStart() + line.textLength());
      if (lineFrom >= lineTo) continue;
      const qreal left = line.cursorToX(lineFrom);
      const qreal right = line.cursorToX(lineTo);
      // min and abs keep the width positive when the end's x lies left of the start's, as in
      // right-to-left text.
      area += QRectF(origin.x() + std::min(left, right), origin.y() + line.y(),
                     std::abs(right - left), line.height())
                  .toAlignedRect();
    }
  }
  return area;
}

void TintedTextEdit::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  const QRegion tinted = TintedArea();
  if (tinted.isEmpty()) return;
  // QTextEdit paints the selection over its extra selections, so the tinted
  // characters are painted once more, last: the tint, then their own text.
  const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  QPainter painter(viewport());
  painter.translate(-scrolled);
  // The event's region is in viewport coordinates. Shifting it by the scroll offsets brings it
  // into document coordinates, which match TintedArea and the translated painter.
  const QRegion clip = tinted & event->region().translated(scrolled);
  painter.setClipRegion(clip);
  for (const QRect& rect : clip) painter.fillRect(rect, kTint);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = palette();
  context.clip = clip.boundingRect();
  // This second drawing has no cursor, and the context carries no selections, so the tinted
  // characters show no selection colour over the tint.
  context.cursorPosition = -1;
  document()->documentLayout()->draw(&painter, context);
}

}  // namespace tarnwell
