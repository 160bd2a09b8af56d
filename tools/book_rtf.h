// Writes the novel's source text as the rich-text file the reader opens.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/book_source.h"

namespace tarnwell {

// True for the lines set as centred bold headings: the title, the preface
// heading and the chapter headings.
bool IsHeadingLine(std::string_view line);

// The whole book as RTF in code page 1252, as a word processor would write it:
// font and colour tables, the document's title and author (the title page's
// first line, and its second without "by "), one \par per paragraph, an empty
// paragraph between paragraphs, headings centred and bold. Returns nullopt
// when the source is not valid UTF-8.
std::optional<std::string> WriteBookRtf(const BookSource& source);

struct BookBuildResult {
  std::optional<std::string> rtf;
  std::string error;  // set when rtf is empty
};

// The book file for the source folder (see ReadBookSource). Fails with a
// message when the source cannot be read or is not valid UTF-8.
BookBuildResult BuildBookRtf(const std::filesystem::path& sourceFolder);

}  // namespace tarnwell
