// Writes the novel's source text as the rich-text file the reader opens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// The source of the book: UTF-8 texts, one paragraph per line, blank lines
// between paragraphs. The front matter comes first, then the chapters.
struct BookSource {
  std::string front;
  std::vector<std::string> chapters;
};

// True for the lines set as centred bold headings: the title, the preface
// heading and the chapter headings.
bool IsHeadingLine(std::string_view line);

// The whole book as RTF in code page 1252, as a word processor would write it:
// font and colour tables, one \par per paragraph, an empty paragraph between
// paragraphs, headings centred and bold. Returns nullopt when the source is
// not valid UTF-8.
std::optional<std::string> WriteBookRtf(const BookSource& source);

}  // namespace tarnwell
