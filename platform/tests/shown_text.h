// What the tests compare of a document as the window shows it.
#pragma once

#include <string>

#include "rich_document.h"

namespace tarnwell {

// The document's text in UTF-8, as the window shows it; a line break is "\n".
inline std::string ShownText(const RichDocument& document) {
  std::string text;
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) text += run.text;
    if (paragraph.endsWithLineBreak) text += "\n";
  }
  return text;
}

}  // namespace tarnwell
