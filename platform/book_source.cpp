/*
 * Loads the novel's source folder into memory and splits it into paragraphs. ReadBookSource reads
 * front.txt and then numbered chapter files until one is missing. SourceParagraphs returns views
 * into the BookSource's strings, so the source must outlive them. BookSourceViewText joins the
 * paragraphs with an empty line between each two and passes the result to ViewTextFromUtf8Lines.
 */
#include "platform/book_source.h"

#include <cstdio>

#include "platform/file_io.h"
#include "reading/view_text.h"

namespace tarnwell {
namespace {

// A chapter file is a few dozen kilobytes; this only bounds a mistaken path.
constexpr std::size_t kMaxSourceFileBytes = std::size_t{16} << 20;

std::string ReadSourceFile(const std::filesystem::path& path) {
  ReadFailure failure;
  auto bytes = ReadRegularFile(path, kMaxSourceFileBytes, failure);
  // A failed read throws BookSourceError naming the path and the system error's message.
  if (!bytes)
    throw BookSourceError("cannot read " + path.string() + ": " + failure.error.message());
  return std::move(*bytes);
}

std::filesystem::path ChapterPath(const std::filesystem::path& folder, int number) {
  char name[32];
  // Numbers are zero-padded to two digits: 3 gives chapter-03.txt, while 100 gives
  // chapter-100.txt.
  std::snprintf(name, sizeof name, "chapter-%02d.txt", number);
  return folder / name;
}

void AppendParagraphs(std::string_view text, std::vector<std::string_view>& paragraphs) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Both LF and CR LF line ends are accepted, and a last line without a break is still taken.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Empty lines are dropped, so any number of blank lines between two paragraphs gives the same
    // result.
    if (!line.empty()) paragraphs.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

BookSource ReadBookSource(const std::filesystem::path& folder) {
  BookSource source;
  source.front = ReadSourceFile(folder / "front.txt");
  for (int number = 1;; ++number) {
    const auto path = ChapterPath(folder, number);
    // The first missing number ends the book: with chapters 1, 2 and 4 present, only 1 and 2 are
    // read.
    if (!std::filesystem::exists(path)) break;
    source.chapters.push_back(ReadSourceFile(path));
  }
  // A folder with front.txt but no chapter-01.txt is refused even though front.txt was read.
  if (source.chapters.empty()) {
    throw BookSourceError("no chapter-01.txt in " + folder.string());
  }
  return source;
}

std::vector<std::string_view> SourceParagraphs(const BookSource& source) {
  std::vector<std::string_view> paragraphs;
  AppendParagraphs(source.front, paragraphs);
  for (const std::string& chapter : source.chapters) AppendParagraphs(chapter, paragraphs);
  return paragraphs;
}

std::optional<std::string> BookSourceViewText(const BookSource& source) {
  std::string lines;
  for (std::string_view paragraph : SourceParagraphs(source)) {
    if (!lines.empty()) lines.push_back('\n');  // the empty paragraph between two
    lines.append(paragraph);
    lines.push_back('\n');
  }
  return ViewTextFromUtf8Lines(lines);
}

}  // namespace tarnwell
