/*
 * Converts between file bytes and RichDocument: plain text goes in through RichDocumentBuilder,
 * which applies the text limit, and a document comes back out as code page 1252 text for reading.
 */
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
      // CR LF is one break: "a\r\nb" gives two paragraphs, not three with an empty one between.
      if (c == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') ++i;
      builder.EndParagraph(ParagraphAlignment::Left);
    } else {
      // Code page 1252 is one byte per character, so each byte is decoded alone.
      builder.AppendCharacter(Cp1252ToCodePoint(static_cast<unsigned char>(c)), plain);
    }
  }
  // Text after the last line break becomes a final paragraph with no break; a file ending in a
  // newline leaves nothing open.
  return builder.Finish(ParagraphAlignment::Left);
}

RichDocument PlainTextDocument(std::string_view fileBytes) {
  return PlainTextDocument(fileBytes, kBookTextLimit);
}

std::string PlainText(const RichDocument& document) {
  std::string text;
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) {
      // When Utf8ToCp1252 gives no result, the whole run becomes one "?" per UTF-8 byte, for
      // example three for a single three-byte character.
      text += Utf8ToCp1252(run.text).value_or(std::string(run.text.size(), '?'));
    }
    // Only paragraphs that end with a break add CR LF, the two positions the builder counted for
    // it.
    if (paragraph.endsWithLineBreak) text += "\r\n";
  }
  return text;
}

}  // namespace tarnwell
