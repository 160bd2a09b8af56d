/*
 * Keeps the shelf of remembered books in [Books] and the one bookmarked path in [Bookmarked Book].
 * ReadBookShelf reads Count, clamped to kBooksRemembered, and parses each BookN value with
 * ParseBookRecord, skipping the ones it cannot read; the BookShelf constructor then drops repeated
 * paths. Remember moves a book to the front, and WriteBookShelf queues Count, one record per book,
 * and empty values for keys past the new count. RememberOnShelf runs that read, change and write
 * inside WriteMerged, on the snapshot it is handed there. Paths in both sections go through
 * EscapePath and UnescapePath.
 */
#include "platform/book_shelf.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace tarnwell {
namespace {

constexpr char kSection[] = "Books";
constexpr char kBookmarkedSection[] = "Bookmarked Book";
constexpr char kPathKey[] = "Path";
constexpr char kHex[] = "0123456789ABCDEF";

// Keys are numbered from one: index 0 is Book1 and index 99 is Book100.
std::string BookKey(std::size_t index) {
  return "Book" + std::to_string(index + 1);
}

// A blank or a double quote is escaped only as the first or last byte and kept as it is elsewhere;
// bytes of 0x80 and above are never escaped, so UTF-8 passes through.
bool NeedsEscape(unsigned char c, bool atEdge) {
  return c == '%' || c < 0x20 || c == 0x7F || (atEdge && (c == ' ' || c == '"'));
}

std::string EscapePath(std::string_view path) {
  std::string escaped;
  escaped.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    // A one-byte path is at both edges at once. Example: " /a b " becomes "%20/a b%20", and a lone
    // "%" becomes "%25".
    if (NeedsEscape(c, i == 0 || i + 1 == path.size())) {
      escaped += '%';
      // High nibble first, in upper-case hex: byte 0x0A is written %0A.
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> UnescapePath(std::string_view text) {
  std::string path;
  path.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    // An escape needs two more characters after '%': for "ab%4", i is 2 and i + 2 is 4, equal to
    // the size, so the whole value is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // Both cases of hex digit are read, so %2f and %2F both give '/', though EscapePath writes
    // only upper case.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

// The next blank-separated number of `text`, which is advanced past it and
// its blank.
template <typename Number>
std::optional<Number> TakeNumber(std::string_view& text) {
  // Only a field followed by a blank can be taken, so the path that ends a record is left in
  // `text` for UnescapePath.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + blank, value);
  // from_chars must use every character before the blank: "12x ", an empty field, a leading '+'
  // and a value out of the type's range are all refused.
  if (error != std::errc() || end != text.data() + blank) return std::nullopt;
  text.remove_prefix(blank + 1);
  return value;
}

// The records the file says it holds, within the limit.
std::size_t CountedBooks(const IniSnapshot& settings) {
  // A negative Count reads as no books, one above kBooksRemembered reads as that limit, and a
  // missing key gives 0.
  return static_cast<std::size_t>(std::clamp<std::int32_t>(
      settings.ReadInteger(kSection, "Count", 0), 0, static_cast<std::int32_t>(kBooksRemembered)));
}

}  // namespace

std::string PathValueText(std::string_view path) {
  return EscapePath(path);
}

std::optional<std::string> ParsePathValue(std::string_view text) {
  return UnescapePath(text);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A directory, a missing path or any file system error gives nullopt.
  if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // The time is the raw tick count of the file clock, so a stamp compares only with stamps taken
  // from that same clock.
  return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

BookShelf::BookShelf(std::vector<ShelvedBook> books) {
  for (ShelvedBook& book : books) {
    // The input is newest first, so the first record of a path wins and later ones are dropped.
    if (books_.size() == kBooksRemembered) break;
    const bool known = std::any_of(books_.begin(), books_.end(),
                                   [&](const ShelvedBook& kept) { return kept.path == book.path; });
    if (!known) books_.push_back(std::move(book));
  }
}

BookOpening BookShelf::OpeningOf(std::string_view path, const FileStamp& stamp) const {
  const auto found = std::find_if(books_.begin(), books_.end(),
                                  [&](const ShelvedBook& book) { return book.path == path; });
  // An unknown path opens at 0 with changed false; a known path whose size or time differs opens
  // at 0 with changed true.
  if (found == books_.end()) return {};
  if (found->stamp != stamp) return {0, true};
  return {found->place, false};
}

void BookShelf::Remember(const ShelvedBook& book) {
  // Removing the path's old record before inserting keeps each path once, and a book already on
  // the shelf moves to the front.
  std::erase_if(books_, [&](const ShelvedBook& kept) { return kept.path == book.path; });
  books_.insert(books_.begin(), book);
  // The constructor and this method keep at most kBooksRemembered books, so only the single oldest
  // can be over the limit here.
  if (books_.size() > kBooksRemembered) books_.resize(kBooksRemembered);
}

std::vector<std::string> BookShelf::Recent() const {
  std::vector<std::string> paths;
  for (const ShelvedBook& book : books_) {
    if (paths.size() == kRecentBooksShown) break;
    paths.push_back(book.path);
  }
  return paths;
}

std::string ReadBookmarkedBook(const IniFile& settings) {
  // A missing key reads as "", and a value with a bad escape also gives "" rather than an error.
  return UnescapePath(settings.ReadString(kBookmarkedSection, kPathKey, "")).value_or("");
}

void WriteBookmarkedBook(IniUpdate& settings, const IniFile& current, std::string_view path) {
  // An unchanged path queues no write.
  if (ReadBookmarkedBook(current) == path) return;
  settings.WriteString(kBookmarkedSection, kPathKey, EscapePath(path));
}

std::string BookRecordText(const ShelvedBook& book) {
  // Example: size 1200, time 5, place 37 and path /b/x y.txt give "1200 5 37 /b/x y.txt"; the path
  // comes last, so its inner blanks stay unescaped.
  return std::to_string(book.stamp.size) + ' ' + std::to_string(book.stamp.modified) + ' ' +
         std::to_string(book.place) + ' ' + EscapePath(book.path);
}

std::optional<ShelvedBook> ParseBookRecord(std::string_view text) {
  ShelvedBook book;
  const auto size = TakeNumber<std::uintmax_t>(text);
  // Each field is read only when the one before it was, so the first bad number ends the parse.
  const auto modified = size ? TakeNumber<std::int64_t>(text) : std::nullopt;
  const auto place = modified ? TakeNumber<std::int32_t>(text) : std::nullopt;
  // A negative place, or nothing left where the path should be, rejects the record.
  if (!place || *place < 0 || text.empty()) return std::nullopt;
  auto path = UnescapePath(text);
  // Only a path that begins with '/' once unescaped is kept.
  if (!path || path->empty() || path->front() != '/') return std::nullopt;
  return ShelvedBook{std::move(*path), {*size, *modified}, *place};
}

BookShelf ReadBookShelf(const IniFile& settings) {
  return ReadBookShelf(settings.Snapshot());
}

BookShelf ReadBookShelf(const IniSnapshot& settings) {
  const std::size_t count = CountedBooks(settings);
  std::vector<ShelvedBook> books;
  for (std::size_t i = 0; i < count; ++i) {
    // A skipped record leaves no gap: the next good one takes the following slot, so the next
    // write renumbers the keys.
    if (auto book = ParseBookRecord(settings.ReadString(kSection, BookKey(i), ""))) {
      books.push_back(std::move(*book));
    }
  }
  return BookShelf(std::move(books));
}

void WriteBookShelf(IniUpdate& settings, const BookShelf& shelf, const IniFile& current) {
  WriteBookShelf(settings, shelf, current.Snapshot());
}

void WriteBookShelf(IniUpdate& settings, const BookShelf& shelf, const IniSnapshot& current) {
  const std::size_t previousCount = CountedBooks(current);
  const std::vector<ShelvedBook>& books = shelf.Books();
  // The cast holds, since a shelf never holds more than kBooksRemembered books.
  settings.WriteInteger(kSection, "Count", static_cast<std::int32_t>(books.size()));
  for (std::size_t i = 0; i < books.size(); ++i) {
    settings.WriteString(kSection, BookKey(i), BookRecordText(books[i]));
  }
  // Example: the file counted 12 and the shelf now holds 10, so Book11 and Book12 are written
  // empty.
  for (std::size_t i = books.size(); i < previousCount; ++i) {
    settings.WriteString(kSection, BookKey(i), "");
  }
}

void RememberOnShelf(IniUpdate& settings, const ShelvedBook& book) {
  // The book is captured by value, and the shelf is read from the snapshot the merge is given, not
  // from an earlier read.
  settings.WriteMerged([book](const IniSnapshot& current, IniUpdate& writes) {
    BookShelf shelf = ReadBookShelf(current);
    shelf.Remember(book);
    WriteBookShelf(writes, shelf, current);
  });
}

}  // namespace tarnwell
