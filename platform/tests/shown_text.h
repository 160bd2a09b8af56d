// What the tests compare of a document as the window shows it.
#pragma once

#include <string>

#include "platform/rich_document.h"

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

// The document as ShownText, each paragraph marked with its shape and each run
// with its format: "## " for a heading of level 2, "> " per level of
// indentation, "* " for a bullet, "{center} " (and right, justify) for an
// alignment other than left; runs in <b>, <i>, <u> and <m> (monospace).
inline std::string ShapedText(const RichDocument& document) {
  std::string text;
  for (const auto& paragraph : document.paragraphs) {
    if (paragraph.headingLevel > 0) text += std::string(paragraph.headingLevel, '#') + " ";
    if (paragraph.indentLevel > 0) text += std::string(paragraph.indentLevel, '>') + " ";
    if (paragraph.bulleted) text += "* ";
    switch (paragraph.alignment) {
      case ParagraphAlignment::Center:
        text += "{center} ";
        break;
      case ParagraphAlignment::Right:
        text += "{right} ";
        break;
      case ParagraphAlignment::Justify:
        text += "{justify} ";
        break;
      case ParagraphAlignment::Left:
        break;
    }
    for (const auto& run : paragraph.runs) {
      std::string open, close;
      const auto wrap = [&](bool on, const char* tag) {
        if (!on) return;
        open += std::string("<") + tag + ">";
        close = std::string("</") + tag + ">" + close;
      };
      wrap(run.bold, "b");
      wrap(run.italic, "i");
      wrap(run.underline, "u");
      wrap(run.monospace, "m");
      text += open + run.text + close;
    }
    if (paragraph.endsWithLineBreak) text += "\n";
  }
  return text;
}

}  // namespace tarnwell
