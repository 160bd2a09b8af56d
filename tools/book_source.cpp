/*
 * Reads front.txt and the numbered chapter files of a source folder into a BookSource, then hands
 * it to WriteBookRtf and returns either the RTF or a one-line message. Chapters are read in number
 * order from 1, and reading stops at the first number whose file does not exist. Any failure ends
 * the build at once and nothing partial is returned.
 */
#include "book_source.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tarnwell {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nullopt, which the caller turns into "cannot read PATH".
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path ChapterPath(const std::filesystem::path& dir, int number) {
  char name[32];
  // %02d pads to two digits: 3 gives chapter-03.txt, while 100 gives chapter-100.txt.
  std::snprintf(name, sizeof name, "chapter-%02d.txt", number);
  return dir / name;
}

}  // namespace

BookBuildResult BuildBookRtf(const std::filesystem::path& sourceDir) {
  BookSource source;
  auto front = ReadFile(sourceDir / "front.txt");
  if (!front) return {std::nullopt, "cannot read " + (sourceDir / "front.txt").string()};
  source.front = std::move(*front);
  for (int number = 1;; ++number) {
    const auto path = ChapterPath(sourceDir, number);
    // A gap ends the book: with chapter-03.txt missing, chapter-04.txt and later are never read.
    if (!std::filesystem::exists(path)) break;
    auto chapter = ReadFile(path);
    if (!chapter) return {std::nullopt, "cannot read " + path.string()};
    source.chapters.push_back(std::move(*chapter));
  }
  if (source.chapters.empty()) return {std::nullopt, "no chapter-01.txt in " + sourceDir.string()};
  auto rtf = WriteBookRtf(source);
  if (!rtf) return {std::nullopt, "the book source is not valid UTF-8"};
  return {std::move(rtf), {}};
}

}  // namespace tarnwell
