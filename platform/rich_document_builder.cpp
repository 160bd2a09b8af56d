#include "rich_document_builder.h"

#include <utility>

#include "code_page_1252.h"

namespace tarnwell {

bool RichDocumentBuilder::Fits(std::size_t characters) {
  if (textLength_ + characters > textLimit_) {
    textLength_ = textLimit_;  // nothing after the first refusal, not even a short break
    return false;
  }
  textLength_ += characters;
  return true;
}

void RichDocumentBuilder::AppendCharacter(char32_t codePoint, const CharacterFormat& format) {
  if (!Fits(1)) return;
  auto& runs = open_.runs;
  const bool sameFormat =
      !runs.empty() && CharacterFormat{runs.back().bold, runs.back().italic, runs.back().underline,
                                       runs.back().fontSizeHalfPoints} == format;
  if (!sameFormat) {
    runs.push_back(
        TextRun{{}, format.bold, format.italic, format.underline, format.fontSizeHalfPoints});
  }
  AppendUtf8(runs.back().text, codePoint);
}

void RichDocumentBuilder::CloseOpenPiece(bool endsWithLineBreak) {
  open_.endsWithLineBreak = endsWithLineBreak;
  document_.paragraphs.push_back(std::move(open_));
  open_ = RichParagraph{};
}

void RichDocumentBuilder::AlignPieces(ParagraphAlignment alignment) {
  for (std::size_t i = firstPiece_; i < document_.paragraphs.size(); ++i) {
    document_.paragraphs[i].alignment = alignment;
  }
  firstPiece_ = document_.paragraphs.size();
}

void RichDocumentBuilder::BreakLine() {
  if (Fits(2)) CloseOpenPiece(true);
}

void RichDocumentBuilder::EndParagraph(ParagraphAlignment alignment) {
  if (!Fits(2)) return;
  CloseOpenPiece(true);
  AlignPieces(alignment);
}

RichDocument RichDocumentBuilder::Finish(ParagraphAlignment alignment) {
  if (!open_.runs.empty()) CloseOpenPiece(false);
  AlignPieces(alignment);
  return std::move(document_);
}

}  // namespace tarnwell
