// Collects text and breaks into a RichDocument, merging equal formats into one
// run and dropping everything past the text limit.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rich_document.h"

namespace tarnwell {

struct CharacterFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int fontSizeHalfPoints = 0;
  bool monospace = false;

  bool operator==(const CharacterFormat&) const = default;
};

// What a whole paragraph is: every piece of it gets these, but only its first
// piece shows the bullet.
struct ParagraphStyle {
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  int headingLevel = 0;
  int indentLevel = 0;
  bool bulleted = false;
};

class RichDocumentBuilder {
 public:
  explicit RichDocumentBuilder(std::size_t textLimit) : textLimit_(textLimit) {}

  // Adds one character (a Unicode code point) to the open paragraph. One beyond
  // 16 bits becomes "?": the view counts a character as one position, as the
  // reading does.
  void AppendCharacter(char32_t codePoint, const CharacterFormat& format);
  // Adds ASCII characters, as AppendCharacter would one by one.
  void AppendAscii(std::string_view text, const CharacterFormat& format);
  // \line: ends the piece of the paragraph; the next piece continues it.
  void BreakLine();
  // \par: ends the paragraph; all its pieces get `alignment`.
  void EndParagraph(ParagraphAlignment alignment);
  void EndParagraph(const ParagraphStyle& style);
  // Ends the paragraph only when it holds text or pieces: a paragraph whose
  // last piece ended with a line break gets no empty piece after it.
  void EndOpenParagraph(const ParagraphStyle& style);
  bool HasOpenText() const { return !open_.runs.empty(); }
  // Text or pieces since the last paragraph ended.
  bool HasOpenParagraph() const;
  // Plain-text characters so far, a line break as two: the position in the
  // view's text where the next character goes.
  std::size_t TextLength() const { return textLength_; }
  // Nothing more fits.
  bool Full() const { return textLength_ >= textLimit_; }
  // Closes a final paragraph without a line break, when it holds text.
  RichDocument Finish(ParagraphAlignment alignment);
  RichDocument Finish(const ParagraphStyle& style);

 private:
  bool Fits(std::size_t characters);
  std::string& RunFor(const CharacterFormat& format);
  void CloseOpenPiece(bool endsWithLineBreak);
  void StylePieces(const ParagraphStyle& style);

  std::size_t textLimit_;
  std::size_t textLength_ = 0;  // plain-text characters so far, a break as two
  RichDocument document_;
  RichParagraph open_;
  std::size_t firstPiece_ = 0;  // first paragraph of the one that \line pieces continue
};

}  // namespace tarnwell
