#include "platform/rich_document.h"

#include "platform/rich_document_builder.h"
#include "reading/code_page_1252.h"

namespace tarnwell {

RichDocument PlainTextDocument(std::string_view fileBytes, std::size_t textLimit) {
  RichDocumentBuilder builder(textLimit);
  const CharacterFormat plain;
  for (std::size_t i = 0; i < fileBytes.size(); ++i) {
    const char c = fileBytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') ++i;
      builder.EndParagraph(ParagraphAlignment::Left);
    } else {
      builder.AppendCharacter(Cp1252ToCodePoint(static_cast<unsigned char>(c)), plain);
    }
  }
  return builder.Finish(ParagraphAlignment::Left);
}

RichDocument PlainTextDocument(std::string_view fileBytes) {
  return PlainTextDocument(fileBytes, kBookTextLimit);
}

namespace {

// A run's text in code page 1252, character by character, one byte for each
// position the window's view gives it (a UTF-16 unit), so that the window and
// the tools read the same text at the same places: a character outside the
// code page is "?", one beyond 16 bits "??", and a byte that starts no
// character "?", as the view decodes it.
void AppendViewBytes(std::string& text, std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    // Most text is ASCII, the same in both: copied a stretch at a time.
    std::size_t ascii = pos;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    if (ascii > pos) {
      text.append(utf8.substr(pos, ascii - pos));
      pos = ascii;
      continue;
    }
    const auto codePoint = DecodeUtf8(utf8, pos);
    if (!codePoint) {
      text.push_back('?');
      ++pos;
    } else if (*codePoint > 0xFFFF) {
      text.append("??");
    } else {
      text.push_back(static_cast<char>(CodePointToCp1252(*codePoint).value_or('?')));
    }
  }
}

}  // namespace

std::string PlainText(const RichDocument& document) {
  std::string text;
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) AppendViewBytes(text, run.text);
    if (paragraph.endsWithLineBreak) text += "\r\n";
  }
  return text;
}

}  // namespace tarnwell
