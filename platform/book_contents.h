// Tables of contents for books that bring none of their own.
#pragma once

#include <vector>

#include "platform/book.h"
#include "platform/rich_document.h"

namespace tarnwell {

// Rich or plain text: the chapter headings as the reading itself recognises
// them (FindChapterHeadings on the document's plain text), each at level 1,
// titled by its line as the book prints it.
std::vector<TocEntry> ChapterHeadingContents(const RichDocument& document);

// Headings of marked-up text (h1 to h6), their levels moved up together so
// that the highest heading present is level 1.
std::vector<TocEntry> HeadingContents(std::vector<TocEntry> headings);

}  // namespace tarnwell
