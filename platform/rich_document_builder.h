// Collects text and breaks into a RichDocument, merging equal formats into one
// run and dropping everything past the text limit.
#pragma once

#include <cstddef>

#include "rich_document.h"

namespace tarnwell {

struct CharacterFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int fontSizeHalfPoints = 0;

  bool operator==(const CharacterFormat&) const = default;
};

class RichDocumentBuilder {
 public:
  explicit RichDocumentBuilder(std::size_t textLimit) : textLimit_(textLimit) {}

  // Adds one character (a Unicode code point) to the open paragraph.
  void AppendCharacter(char32_t codePoint, const CharacterFormat& format);
  // \line: ends the piece of the paragraph; the next piece continues it.
  void BreakLine();
  // \par: ends the paragraph; all its pieces get `alignment`.
  void EndParagraph(ParagraphAlignment alignment);
  bool HasOpenText() const { return !open_.runs.empty(); }
  // Closes a final paragraph without a line break, when it holds text.
  RichDocument Finish(ParagraphAlignment alignment);

 private:
  bool Fits(std::size_t characters);
  void CloseOpenPiece(bool endsWithLineBreak);
  void AlignPieces(ParagraphAlignment alignment);

  std::size_t textLimit_;
  std::size_t textLength_ = 0;  // plain-text characters so far, a break as two
  RichDocument document_;
  RichParagraph open_;
  std::size_t firstPiece_ = 0;  // first paragraph of the one that \line pieces continue
};

}  // namespace tarnwell
