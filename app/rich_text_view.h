// The text view of the window: a read-only rich-text view whose positions count
// every line break as two characters (carriage return + line feed), as the
// bookmarks in the settings file and the read loop expect.
#pragma once

#include <QString>
#include <QTextEdit>
#include <utility>

#include "rich_document.h"

namespace tarnwell {

class RichTextView : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextView(QWidget* parent = nullptr);

  // Most characters a load keeps; text beyond it is dropped. Never fails.
  void SetTextLimit(int limit) { textLimit_ = limit; }

  // Empties the view.
  void ClearText();

  // Replaces the content by `document` (UTF-8 runs), cut at the text limit.
  // Never fails.
  void LoadDocument(const RichDocument& document);

  // The whole plain text, every line break as "\r\n".
  QString PlainText() const;

  // Length of PlainText().
  int TextLength() const;

  // Selection start and length in PlainText() positions. The caret stands at
  // the end of the selection.
  int SelStart() const;
  int SelLength() const;
  QString SelectedText() const;

  // Selects `length` characters from `start`; positions outside the text are
  // taken as its end, and a position between the carriage return and the line
  // feed of a break as the break's start. Does not scroll.
  void SetSelection(int start, int length);

  // Position of the first occurrence of `text` starting within [from, to), or -1.
  int FindText(const QString& text, int from, int to) const;

  // Position of the first character shown at the top of the view.
  int FirstVisiblePosition() const;

  // Zero-based index of the topmost display line shown, as the view wraps now.
  int FirstVisibleLine() const;

  // Scrolls by `lines` display lines (negative scrolls up), stopping at the ends.
  void ScrollLines(int lines);

  // Brings the caret into view.
  void ScrollCaret();

  // Tints the characters [start, start + length) as the sentence being spoken,
  // apart from the selection, and scrolls them into view if they are not.
  void ShowSpokenRange(int start, int length);
  // Removes the tint.
  void ClearSpokenRange();
  // The tinted range as (start, length); (-1, 0) when there is none.
  std::pair<int, int> SpokenRange() const;
  // True when the caret's place is inside the visible part of the view.
  bool CaretIsVisible() const;

  // The default font of the whole text: face and point size. SetTextFont
  // applies to all text, keeping bold, italic and underline, and keeps the
  // place: the sentence being spoken or a visible caret stays in view, else
  // the text at the top of the view stays at the top.
  QString FontFace() const;
  int FontPointSize() const;
  void SetTextFont(const QString& face, int pointSize);

 private:
  int ToViewPosition(int documentPosition) const;
  int ToDocumentPosition(int viewPosition) const;
  int DisplayLineCount() const;
  int DisplayLineAt(qreal y) const;
  qreal DisplayLineTop(int line) const;

  void ScrollDocumentRangeIntoView(int from, int to);

  int textLimit_ = static_cast<int>(kBookTextLimit);
  int spokenStart_ = -1;  // view positions of the tinted sentence
  int spokenLength_ = 0;
  // The plain text is asked for at every paragraph of a reading; it is built
  // once per change of the document.
  mutable QString plainText_;
  mutable bool plainTextCurrent_ = false;
};

}  // namespace tarnwell
