// The novel's source folder (book/source): the text the book file is built
// from, read in one place for the book maker, the tests and the benchmarks.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// UTF-8 texts, one paragraph per line, blank lines between paragraphs. The
// front matter comes first, then the chapters in order.
struct BookSource {
  std::string front;
  std::vector<std::string> chapters;
};

// what(): "cannot read <path>", "no chapter-01.txt in <folder>".
class BookSourceError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// Reads front.txt, then chapter-01.txt, chapter-02.txt, ... up to the first
// number missing. Throws BookSourceError when a file cannot be read or no
// chapter exists.
BookSource ReadBookSource(const std::filesystem::path& folder);

// The paragraphs of the book in reading order: every line that is not empty,
// without its line break.
std::vector<std::string_view> SourceParagraphs(const BookSource& source);

// The book's text as the reader's view shows the book file built from the
// source: code page 1252, each paragraph ending in CR LF, an empty paragraph
// between paragraphs. Returns nullopt when the source is not valid UTF-8.
std::optional<std::string> BookSourceViewText(const BookSource& source);

}  // namespace tarnwell
