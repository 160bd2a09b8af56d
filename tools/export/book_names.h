// The names an audio book carries: the book's title and author, and each
// part's name as its heading gives it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwell {

// Whose audio book it is (UTF-8): the book's title, and its author when known
// (else empty).
struct BookCredits {
  std::string title;
  std::string author;

  friend bool operator==(const BookCredits&, const BookCredits&) = default;
};

// The credits of a book file: the title and author its document info gives
// (blanks evened out), else the file's name without its extension as the
// title, and no author.
BookCredits CreditsFor(std::string_view infoTitle, std::string_view infoAuthor,
                       const std::filesystem::path& bookFile);

// A heading paragraph (code page 1252) as a name (UTF-8): its blanks evened
// out, letter-spacing closed up ("P R E F A C E"), a heading set in capitals
// turned to title case but for its Roman numerals ("CHAPTER XIV" gives
// "Chapter XIV"), and a long one cut after a word.
std::string HeadingName(std::string_view headingCp1252);

// The number in upper-case Roman numerals (1 to 3999); its decimal digits
// outside that range.
std::string RomanNumeral(std::int32_t number);

}  // namespace tarnwell
