/*
 * Gathers runs in the open paragraph open_, closes it into document_ as a piece at each \line or
 * \par, and at each paragraph end gives every piece since firstPiece_ the paragraph's style.
 * textLength_ counts plain-text positions, a break as two, and adding stops once textLimit_ is
 * reached. Finish is the last call; it moves document_ out.
 */
#include "platform/rich_document_builder.h"

#include <utility>

#include "reading/code_page_1252.h"

namespace tarnwell {

bool RichDocumentBuilder::Fits(std::size_t characters) {
  // Example: limit 10 and length 9: a break's Fits(2) fails and sets the length to 10, so a later
  // one-character Fits(1) fails too and nothing is slipped in after the refusal.
  if (textLength_ + characters > textLimit_) {
    textLength_ = textLimit_;  // nothing after the first refusal, not even a short break
    return false;
  }
  textLength_ += characters;
  return true;
}

// The text of the open paragraph's last run, a new one when its format differs.
std::string& RichDocumentBuilder::RunFor(const CharacterFormat& format) {
  auto& runs = open_.runs;
  // Equal formats extend the last run instead of starting a new one.
  const bool sameFormat =
      !runs.empty() &&
      CharacterFormat{runs.back().bold, runs.back().italic, runs.back().underline,
                      runs.back().fontSizeHalfPoints, runs.back().monospace} == format;
  if (!sameFormat) {
    runs.push_back(TextRun{{},
                           format.bold,
                           format.italic,
                           format.underline,
                           format.fontSizeHalfPoints,
                           format.monospace});
  }
  return runs.back().text;
}

void RichDocumentBuilder::AppendCharacter(char32_t codePoint, const CharacterFormat& format) {
  if (!Fits(1)) return;
  // The character was already counted as one position; the "?" keeps that count.
  if (codePoint > 0xFFFF) codePoint = '?';
  AppendUtf8(RunFor(format), codePoint);
}

void RichDocumentBuilder::AppendAscii(std::string_view text, const CharacterFormat& format) {
  // Truncates instead of refusing: with limit 10, length 7 and "abcdef", only "abc" is added and
  // the limit is reached.
  if (text.empty() || textLength_ >= textLimit_) return;
  const std::size_t room = textLimit_ - textLength_;
  if (text.size() > room) text = text.substr(0, room);
  textLength_ += text.size();
  RunFor(format).append(text);
}

void RichDocumentBuilder::CloseOpenPiece(bool endsWithLineBreak) {
  open_.endsWithLineBreak = endsWithLineBreak;
  document_.paragraphs.push_back(std::move(open_));
  // Reassigned after the move, so the next piece starts empty.
  open_ = RichParagraph{};
}

void RichDocumentBuilder::StylePieces(const ParagraphStyle& style) {
  for (std::size_t i = firstPiece_; i < document_.paragraphs.size(); ++i) {
    RichParagraph& piece = document_.paragraphs[i];
    piece.alignment = style.alignment;
    piece.headingLevel = style.headingLevel;
    piece.indentLevel = style.indentLevel;
    // Only the piece at firstPiece_ is bulleted: a bulleted item split by one \line gives two
    // paragraphs, with the bullet on the first.
    piece.bulleted = style.bulleted && i == firstPiece_;
  }
  // The next paragraph's pieces start after these.
  firstPiece_ = document_.paragraphs.size();
}

bool RichDocumentBuilder::HasOpenParagraph() const {
  // Pieces closed by BreakLine but not yet styled count as open.
  return HasOpenText() || firstPiece_ < document_.paragraphs.size();
}

void RichDocumentBuilder::BreakLine() {
  // The piece is closed but not styled; its style comes with the EndParagraph or Finish that
  // follows.
  if (Fits(2)) CloseOpenPiece(true);
}

void RichDocumentBuilder::EndParagraph(ParagraphAlignment alignment) {
  EndParagraph(ParagraphStyle{.alignment = alignment});
}

void RichDocumentBuilder::EndParagraph(const ParagraphStyle& style) {
  // At the limit nothing is closed or styled; earlier pieces stay pending until Finish styles
  // them.
  if (!Fits(2)) return;
  CloseOpenPiece(true);
  StylePieces(style);
}

void RichDocumentBuilder::EndOpenParagraph(const ParagraphStyle& style) {
  // With pieces pending but no text, this avoids adding an empty piece worth two positions; with
  // nothing open at all, StylePieces changes nothing.
  if (HasOpenText()) {
    EndParagraph(style);
  } else {
    StylePieces(style);  // the last piece already ends with its line break
  }
}

RichDocument RichDocumentBuilder::Finish(ParagraphAlignment alignment) {
  return Finish(ParagraphStyle{.alignment = alignment});
}

RichDocument RichDocumentBuilder::Finish(const ParagraphStyle& style) {
  // An empty open paragraph is dropped; one with runs becomes the final piece, with no line break.
  if (!open_.runs.empty()) CloseOpenPiece(false);
  // Also styles pieces left pending, such as those whose EndParagraph was refused at the limit.
  StylePieces(style);
  return std::move(document_);
}

}  // namespace tarnwell
