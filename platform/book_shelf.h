// The listener's own books as the settings file remembers them: for each
// book opened, where the listener was in it, and the file's size and time of
// change, which tell a changed file; the newest first, so that the first
// few are the "Recent Books". Kept in the [Books] section, one numbered key
// per book, so that a path may hold any character and two paths that differ
// only in case stay two books (the file's key names match without case).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace tarnwell {

// What tells one state of a file from another.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // the file system's time of the last change, in its own ticks

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path`; nullopt when there is no regular file there.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// One remembered book. `path` is absolute, as the file system names it.
struct ShelvedBook {
  std::string path;
  FileStamp stamp;
  std::int32_t place = 0;  // the view's position: the paragraph being read, else the caret

  friend bool operator==(const ShelvedBook&, const ShelvedBook&) = default;
};

// How many books are remembered, and how many of them the menu shows.
inline constexpr std::size_t kBooksRemembered = 100;
inline constexpr std::size_t kRecentBooksShown = 10;

// Where a book opens.
struct BookOpening {
  std::int32_t place = 0;
  // The file was opened before, but it has changed since: its place no longer
  // means anything, and the book opens at its start.
  bool changed = false;
};

class BookShelf {
 public:
  BookShelf() = default;
  // Newest first; later duplicates of a path and records past the limit are
  // dropped.
  explicit BookShelf(std::vector<ShelvedBook> books);

  const std::vector<ShelvedBook>& Books() const { return books_; }

  // Where the file at `path`, as `stamp` finds it now, opens.
  BookOpening OpeningOf(std::string_view path, const FileStamp& stamp) const;

  // Puts the book first with this place, dropping the oldest past the limit.
  void Remember(const ShelvedBook& book);

  // The newest books' paths, at most kRecentBooksShown.
  std::vector<std::string> Recent() const;

 private:
  std::vector<ShelvedBook> books_;
};

// [Books] as the file holds it; a record that cannot be read is skipped.
BookShelf ReadBookShelf(const IniSnapshot& settings);
BookShelf ReadBookShelf(const IniFile& settings);

// Queues [Books] for `shelf`: Count and one key per book; the keys that
// `current` counts beyond the new count are emptied.
void WriteBookShelf(IniUpdate& settings, const BookShelf& shelf, const IniSnapshot& current);
void WriteBookShelf(IniUpdate& settings, const BookShelf& shelf, const IniFile& current);

// Queues `book` first on the shelf as the file holds it when the update is
// committed, the other books as they are then: another program that shares
// the file and keeps its own book meanwhile keeps its place.
void RememberOnShelf(IniUpdate& settings, const ShelvedBook& book);

// The book the one bookmark was set in, [Bookmarked Book] Path: "" for the
// reader's own book (and when the file names none, as the design's file
// never does).
std::string ReadBookmarkedBook(const IniFile& settings);
// Queues the key only when it changes what the file says, so that the
// design's file stays as the design writes it while only its book is read.
void WriteBookmarkedBook(IniUpdate& settings, const IniFile& current, std::string_view path);

// One record as its key's value, and back: "<size> <time> <place> <path>",
// the path with %, control characters and a blank at either end written as
// %XX, so that the value survives the file's trimming and stays one line.
std::string BookRecordText(const ShelvedBook& book);
std::optional<ShelvedBook> ParseBookRecord(std::string_view text);

// A path alone as a key's value, escaped as in a record, and back; nullopt
// for a bad escape.
std::string PathValueText(std::string_view path);
std::optional<std::string> ParsePathValue(std::string_view text);

}  // namespace tarnwell
