/*
 * Keeps one title per remembered book in [Book Titles] as PathN and TitleN pairs, newest first,
 * under the same limit and path escaping as the shelf. ReadBookTitles reads Count, clamped to
 * kBooksRemembered, skips pairs with a bad path or an empty title, and the BookTitles constructor
 * drops repeated paths. RememberTitle reads, changes and writes inside WriteMerged, and queues
 * nothing when the list comes out the same.
 */
#include "platform/book_titles.h"

#include <algorithm>
#include <utility>

#include "platform/book_shelf.h"

namespace tarnwell {
namespace {

constexpr char kSection[] = "Book Titles";

std::string PathKey(std::size_t index) {
  return "Path" + std::to_string(index + 1);
}

std::string TitleKey(std::size_t index) {
  return "Title" + std::to_string(index + 1);
}

bool IsBlank(char c) {
  // Blanks are the space, every C0 control and DEL; bytes of 0x80 and above are kept, so UTF-8
  // titles pass through.
  return c == ' ' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F;
}

// One line, as the file keeps a value: control characters become blanks,
// runs of blanks one, none at either end.
std::string OneLine(std::string_view title) {
  std::string line;
  bool blankBefore = false;
  for (const char c : title) {
    if (IsBlank(c)) {
      // A blank counts only after something has been written, so leading blanks vanish, and
      // trailing ones leave blankBefore set and are never written. Example: "\t A\n\nB " gives "A
      // B".
      blankBefore = !line.empty();
      continue;
    }
    if (std::exchange(blankBefore, false)) line += ' ';
    line += c;
  }
  return line;
}

std::size_t CountedTitles(const IniSnapshot& settings) {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(
      settings.ReadInteger(kSection, "Count", 0), 0, static_cast<std::int32_t>(kBooksRemembered)));
}

}  // namespace

BookTitles::BookTitles(std::vector<TitledBook> books) {
  for (TitledBook& book : books) {
    if (books_.size() == kBooksRemembered) break;
    const bool known = std::any_of(books_.begin(), books_.end(),
                                   [&](const TitledBook& kept) { return kept.path == book.path; });
    if (!known) books_.push_back(std::move(book));
  }
}

std::optional<std::string> BookTitles::TitleOf(std::string_view path) const {
  const auto found = std::find_if(books_.begin(), books_.end(),
                                  [&](const TitledBook& book) { return book.path == path; });
  if (found == books_.end()) return std::nullopt;
  return found->title;
}

void BookTitles::Remember(std::string_view path, std::string_view title) {
  // The old entry is removed before the title is checked, so an empty title forgets the path's
  // title.
  std::erase_if(books_, [&](const TitledBook& kept) { return kept.path == path; });
  std::string line = OneLine(title);
  if (line.empty()) return;
  books_.insert(books_.begin(), TitledBook{std::string(path), std::move(line)});
  if (books_.size() > kBooksRemembered) books_.resize(kBooksRemembered);
}

BookTitles ReadBookTitles(const IniFile& settings) {
  return ReadBookTitles(settings.Snapshot());
}

BookTitles ReadBookTitles(const IniSnapshot& settings) {
  const std::size_t count = CountedTitles(settings);
  std::vector<TitledBook> books;
  for (std::size_t i = 0; i < count; ++i) {
    auto path = ParsePathValue(settings.ReadString(kSection, PathKey(i), ""));
    std::string title = OneLine(settings.ReadString(kSection, TitleKey(i), ""));
    // A bad escape, an empty path or a blank title drops the pair, and later pairs are still read.
    if (!path || path->empty() || title.empty()) continue;
    books.push_back({std::move(*path), std::move(title)});
  }
  return BookTitles(std::move(books));
}

void WriteBookTitles(IniUpdate& settings, const BookTitles& titles, const IniFile& current) {
  WriteBookTitles(settings, titles, current.Snapshot());
}

void WriteBookTitles(IniUpdate& settings, const BookTitles& titles, const IniSnapshot& current) {
  const std::size_t previousCount = CountedTitles(current);
  const std::vector<TitledBook>& books = titles.Books();
  settings.WriteInteger(kSection, "Count", static_cast<std::int32_t>(books.size()));
  for (std::size_t i = 0; i < books.size(); ++i) {
    // Paths are escaped as in [Books]; titles are already one line, so they are written as they
    // are.
    settings.WriteString(kSection, PathKey(i), PathValueText(books[i].path));
    settings.WriteString(kSection, TitleKey(i), books[i].title);
  }
  // Example: the file counted 5 pairs and 3 remain, so Path4, Title4, Path5 and Title5 are written
  // empty.
  for (std::size_t i = books.size(); i < previousCount; ++i) {
    settings.WriteString(kSection, PathKey(i), "");
    settings.WriteString(kSection, TitleKey(i), "");
  }
}

void RememberTitle(IniUpdate& settings, std::string_view path, std::string_view title) {
  // Path and title are copied into owned strings, so the closure keeps no view into the caller's
  // buffers.
  settings.WriteMerged([path = std::string(path), title = std::string(title)](
                           const IniSnapshot& current, IniUpdate& writes) {
    const BookTitles kept = ReadBookTitles(current);
    BookTitles titles = kept;
    titles.Remember(path, title);
    // Nothing is queued when the title was already first and equal, or when an empty title meets a
    // path that had none.
    if (titles.Books() != kept.Books()) WriteBookTitles(writes, titles, current);
  });
}

}  // namespace tarnwell
