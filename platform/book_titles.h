// The titles of the listener's books, for Recent Books to list them by. Kept
// in a section of their own, [Book Titles], beside [Books]: a file written
// before titles were kept reads as it did, and [Books] stays as it was. One
// pair of numbered keys per book, PathN and TitleN, newest first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace tarnwell {

struct TitledBook {
  std::string path;   // absolute, as [Books] holds it
  std::string title;  // UTF-8, on one line

  friend bool operator==(const TitledBook&, const TitledBook&) = default;
};

class BookTitles {
 public:
  BookTitles() = default;
  // Newest first; later duplicates of a path and books past the limit of
  // [Books] are dropped.
  explicit BookTitles(std::vector<TitledBook> books);

  const std::vector<TitledBook>& Books() const { return books_; }

  // The title kept for the book at `path`; nullopt when none is.
  std::optional<std::string> TitleOf(std::string_view path) const;

  // Puts the book first with `title`, its blanks and line breaks run together
  // and trimmed; a title that comes out empty forgets the book's.
  void Remember(std::string_view path, std::string_view title);

 private:
  std::vector<TitledBook> books_;
};

// [Book Titles] as the file holds it; a pair that cannot be read is skipped,
// and a file without the section holds no titles.
BookTitles ReadBookTitles(const IniSnapshot& settings);
BookTitles ReadBookTitles(const IniFile& settings);

// Queues [Book Titles] for `titles`; the keys that `current` counts beyond
// the new count are emptied.
void WriteBookTitles(IniUpdate& settings, const BookTitles& titles, const IniSnapshot& current);
void WriteBookTitles(IniUpdate& settings, const BookTitles& titles, const IniFile& current);

// Queues `title` for the book at `path`, first, as the file holds the titles
// when the update is committed (see RememberOnShelf); nothing is written when
// that changes nothing.
void RememberTitle(IniUpdate& settings, std::string_view path, std::string_view title);

}  // namespace tarnwell
