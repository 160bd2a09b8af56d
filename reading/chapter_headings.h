// The chapter headings of a text as the reading itself knows them: the lines
// whose heading rows of the pronunciation table set the chapter number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwell {

struct ChapterHeadingLine {
  std::size_t position = 0;  // where the paragraph starts in the view's plain text
  std::string_view text;     // the paragraph without its blanks at either end
  std::int32_t chapter = 0;  // the number the reading records for it
};

// Each paragraph of a view's plain text (code page 1252, CR LF breaks) whose
// first sentence, read as the window reads it with the full table, makes a
// heading row fire; in order. A heading named in the middle of a paragraph
// moves the reading's chapter number but is no heading line. Never fails.
std::vector<ChapterHeadingLine> FindChapterHeadings(std::string_view plainText);

}  // namespace tarnwell
