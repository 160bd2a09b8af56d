/*
 * Derives the names an audio book carries from raw text. Words splits at blanks and Joined rejoins
 * with single spaces; this evens out the credits and feeds heading names. HeadingName closes up
 * letter-spacing, title-cases all-capital headings while keeping their Roman numerals, cuts long
 * names, and converts code page 1252 to UTF-8. RomanNumeral both writes numerals and checks them
 * through a round trip.
 */
#include "tools/export/book_names.h"

#include <algorithm>
#include <vector>

#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

// A heading longer than this ran on into its text: the name ends after the
// last word that fits, with an ellipsis.
constexpr std::size_t kMaxNameCharacters = 80;
constexpr char kEllipsis = '\x85';  // in code page 1252

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The words of `text`, split at blanks (and, in code page 1252, the no-break
// space).
std::vector<std::string> Words(std::string_view text, bool noBreakSpaceIsBlank) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    // The no-break space is a blank only for code-page-1252 headings; credits are UTF-8, where
    // that byte occurs inside multi-byte characters.
    if (IsBlank(c) || (noBreakSpaceIsBlank && c == '\xA0')) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text.push_back(' ');
    text += word;
  }
  return text;
}

// The letters of code page 1252 by case.
bool IsUpper(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
         c == 0x8C || c == 0x8E || c == 0x9F;
}
bool IsLower(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7) || c == 0x83 || c == 0x9A ||
         c == 0x9C || c == 0x9E;
}
char ToLower(unsigned char c) {
  // The contiguous capitals shift by 0x20, three others by 0x10, and one maps to 0xFF; every other
  // byte is returned unchanged.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return '\xFF';
  return c;
}

// A Roman numeral as RomanNumeral writes it: "XIV", not "XIIII" or "MIL".
bool IsRomanNumeral(const std::string& word) {
  static constexpr std::string_view kDigits = "IVXLCDM";
  static constexpr std::int32_t kValues[] = {1, 5, 10, 50, 100, 500, 1000};
  std::int32_t value = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Sums the digits, subtracting one that precedes a larger one. "XIV" gives 10 − 1 + 5 = 14,
    // and RomanNumeral(14) is "XIV", so it passes. "XIIII" also sums to 14 but fails the round
    // trip.
    const std::size_t digit = kDigits.find(word[i]);
    if (digit == std::string_view::npos) return false;
    // The last digit is compared with index 0 (value 1), which nothing is less than, so it is
    // never subtracted.
    const std::size_t next = i + 1 < word.size() ? kDigits.find(word[i + 1]) : 0;
    const bool subtracted = next != std::string_view::npos && kValues[digit] < kValues[next];
    value += subtracted ? -kValues[digit] : kValues[digit];
    // Stops early on long strings; the round trip rejects anything above 3999 anyway.
    if (value > 4000) return false;
  }
  return !word.empty() && RomanNumeral(value) == word;
}

bool IsLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsUpper(byte) || IsLower(byte);
}

// "CHAPTER" gives "Chapter"; a Roman numeral stays as it is, "XIV." too.
std::string TitleCase(const std::string& word) {
  // Trims non-letters at both ends, so "XIV." is tested as "XIV"; a word with no letters skips the
  // test. Any word whose letters form a canonical numeral, such as "MIX", keeps its case.
  const auto first = std::find_if(word.begin(), word.end(), IsLetter);
  const auto last = std::find_if(word.rbegin(), word.rend(), IsLetter).base();
  if (first < last && IsRomanNumeral(std::string(first, last))) return word;
  std::string cased = word;
  // The first letter keeps its case and later letters are lowered, skipping non-letters: "O'NEIL"
  // gives "O'neil".
  bool initial = true;
  for (char& c : cased) {
    if (!IsLetter(c)) continue;
    if (!initial) c = ToLower(static_cast<unsigned char>(c));
    initial = false;
  }
  return cased;
}

bool HasLowerCase(std::string_view text) {
  for (const char c : text) {
    if (IsLower(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace

BookCredits CreditsFor(std::string_view infoTitle, std::string_view infoAuthor,
                       const std::filesystem::path& bookFile) {
  // Words then Joined trims and collapses blank runs, and a title of only blanks becomes empty.
  BookCredits credits{Joined(Words(infoTitle, false)), Joined(Words(infoAuthor, false))};
  // A path ending "My  Book.epub" gives the title "My Book".
  if (credits.title.empty()) credits.title = Joined(Words(bookFile.stem().string(), false));
  return credits;
}

std::string HeadingName(std::string_view headingCp1252) {
  std::vector<std::string> words = Words(headingCp1252, true);
  // "P R E F A C E": letters set apart make one word.
  if (words.size() > 1 &&
      std::all_of(words.begin(), words.end(), [](const std::string& w) { return w.size() == 1; })) {
    std::string word;
    for (const std::string& letter : words) word += letter;
    words = {word};
  }
  // Any lower-case letter anywhere means the heading keeps its own casing.
  if (!HasLowerCase(headingCp1252)) {
    for (std::string& word : words) word = TitleCase(word);
  }
  std::string name = Joined(words);
  // Code page 1252 has one byte per character, so size counts characters. The cut falls at the
  // last space at or before 80, or hard at 80 when there is none. The ellipsis byte is added
  // before the conversion to UTF-8.
  if (name.size() > kMaxNameCharacters) {
    const std::size_t lastBlank = name.rfind(' ', kMaxNameCharacters);
    name.resize(lastBlank != std::string::npos ? lastBlank : kMaxNameCharacters);
    name.push_back(kEllipsis);
  }
  return Cp1252ToUtf8(name);
}

std::string RomanNumeral(std::int32_t number) {
  // Out of range gives decimal digits: 0 gives "0", and 4000 gives "4000".
  if (number < 1 || number > 3999) return std::to_string(number);
  struct Numeral {
    std::int32_t value;
    const char* letters;
  };
  static constexpr Numeral kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string roman;
  // Takes the largest numeral greedily: 1994 gives M, CM, XC, IV, so "MCMXCIV".
  for (const Numeral& numeral : kNumerals) {
    for (; number >= numeral.value; number -= numeral.value) roman += numeral.letters;
  }
  return roman;
}

}  // namespace tarnwell
