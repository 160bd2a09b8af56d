/*
 * Builds tables of contents for books without their own, either from the chapter headings found in
 * the document's plain text or by shifting marked-up heading levels so the shallowest becomes 1.
 */
#include "platform/book_contents.h"

#include <algorithm>

#include "reading/chapter_headings.h"
#include "reading/code_page_1252.h"

namespace tarnwell {

std::vector<TocEntry> ChapterHeadingContents(const RichDocument& document) {
  const std::string text = PlainText(document);
  std::vector<TocEntry> contents;
  for (const ChapterHeadingLine& heading : FindChapterHeadings(text)) {
    contents.push_back({Cp1252ToUtf8(heading.text), 1, heading.position});
  }
  return contents;
}

std::vector<TocEntry> HeadingContents(std::vector<TocEntry> headings) {
  if (headings.empty()) return headings;
  const int highest =
      std::min_element(headings.begin(), headings.end(), [](const auto& a, const auto& b) {
        return a.level < b.level;
      })->level;
  // The shift keeps gaps between levels: headings at levels 2 and 4 give highest 2, so each drops
  // by 1 to 1 and 3.
  for (TocEntry& heading : headings) heading.level -= highest - 1;
  return headings;
}

}  // namespace tarnwell
