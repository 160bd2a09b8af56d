// The text view of the window: a read-only rich-text view whose positions count
// every line break as two characters (carriage return + line feed), as the
// bookmarks in the settings file and the read loop expect.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "platform/rich_document.h"

class QMenu;
class QTextDocument;

namespace tarnwell {

class TintedTextEdit;

// Wraps its editor rather than inheriting it: the editor's own calls count a
// line break as one character, and a caller must not be able to mix the two.
// The view hands its focus to the editor (setFocusProxy), so focus policy,
// setFocus() and hasFocus() act on the editor. With the Qt::CustomContextMenu
// policy, a right click or the menu key anywhere in the view emits
// customContextMenuRequested with the view's coordinates; by default the view
// shows the standard menu.
class RichTextView : public QWidget {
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

  // Scrolls the display line holding `position` to the top of the view, or
  // as near as the end of the text lets it.
  void ScrollToTop(int position);

  // Tints the characters [start, start + length) as the sentence being spoken,
  // over the selection (which stays as it is) and with or without the focus,
  // and scrolls them into view if they are not.
  void ShowSpokenRange(int start, int length);
  // Removes the tint.
  void ClearSpokenRange();
  // The tinted range as (start, length); (-1, 0) when there is none.
  std::pair<int, int> SpokenRange() const;
  // True when the caret's place is inside the visible part of the view.
  bool CaretIsVisible() const;
  // Where the caret is drawn, in Viewport() coordinates.
  QRect CaretRect() const;

  // The default font of the whole text: face and point size. SetTextFont
  // applies to all text, and to the text of every later load, keeping bold,
  // italic and underline; it keeps the place: the sentence being spoken or a visible caret stays in
  // view, else the text at the top of the view stays at the top.
  QString FontFace() const;
  int FontPointSize() const;
  void SetTextFont(const QString& face, int pointSize);

  // What a screen reader calls the text and says about it. The text itself,
  // caret and selection reach it through the editor, which carries these.
  void SetAccessibleText(const QString& name, const QString& description);

  // A new menu with the view's own entries (Copy, Select All) for a right
  // click at `position` (the view's coordinates); the caller owns it.
  QMenu* CreateStandardContextMenu(QPoint position);

  // Where the text is painted, for watching paints and mapping positions.
  QWidget* Viewport() const;

  // The text with its formats, to be looked at, not changed. Its positions
  // count a line break as one character.
  const QTextDocument& Document() const;

 signals:
  // The caret moved or the selection changed its end.
  void CaretMoved();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int ToViewPosition(int documentPosition) const;
  int ToDocumentPosition(int viewPosition) const;
  int DisplayLineCount() const;
  int DisplayLineAt(qreal y) const;
  qreal DisplayLineTop(int line) const;

  void ScrollDocumentRangeIntoView(int from, int to);
  // Gives all text the chosen face and size.
  void MergeChosenFont();

  TintedTextEdit* editor_;
  int textLimit_ = static_cast<int>(kBookTextLimit);
  // The font SetTextFont chose, for the loads after it; none before.
  std::optional<QString> chosenFace_;
  int chosenPointSize_ = 0;
  int spokenStart_ = -1;  // view positions of the tinted sentence
  int spokenLength_ = 0;
  // The plain text is asked for at every paragraph of a reading; it is built
  // once per change of the document.
  mutable QString plainText_;
  mutable bool plainTextCurrent_ = false;
};

}  // namespace tarnwell
