// What every book the readers return must hold, whatever the input: the text
// limit kept, UTF-8 runs without line breaks of their own, and every place
// (table of contents, pronunciations) within the text.
#pragma once

#include <cstdlib>

#include "platform/book.h"
#include "reading/code_page_1252.h"

namespace tarnwell::fuzz {

inline void CheckDocument(const RichDocument& document, std::size_t textLimit) {
  std::size_t length = 0;
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) {
      if (run.text.empty() || run.text.find_first_of("\r\n") != std::string::npos) std::abort();
      const auto shown = Utf8ToCp1252(run.text);
      if (!shown) std::abort();
      length += shown->size();
    }
    if (paragraph.endsWithLineBreak) length += 2;
    if (paragraph.headingLevel < 0 || paragraph.headingLevel > 6) std::abort();
    if (paragraph.indentLevel < 0) std::abort();
  }
  if (length > textLimit || length != PlainText(document).size()) std::abort();
}

inline void CheckBook(const Book& book, std::size_t textLimit) {
  CheckDocument(book.document, textLimit);
  const std::size_t length = PlainText(book.document).size();
  for (const TocEntry& entry : book.toc) {
    if (entry.position > length || entry.level < 1) std::abort();
  }
  for (const PronunciationSpan& span : book.pronunciations) {
    if (span.begin >= span.end || span.end > length) std::abort();
  }
}

}  // namespace tarnwell::fuzz
