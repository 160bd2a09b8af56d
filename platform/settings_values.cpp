/*
 * Spells the settings file's integers and derives file names. ParseSettingsInteger picks
 * hexadecimal or signed decimal by the prefix and hands the digits to ParseDigits, which rejects
 * any other character and stops as soon as the value passes the limit. ReadSettingsInteger adds a
 * fallback, and FormatSettingsInteger writes plain decimal that the decimal path reads back.
 */
#include "platform/settings_values.h"

#include <limits>

namespace tarnwell {

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const auto last = path.find_last_of(".\\:/");
  std::string result(path);
  // Example: "dir/book.txt" with ".ini" gives "dir/book.ini", while "my.books/notes" stops at the
  // '/', so ".ini" is appended whole to give "my.books/notes.ini".
  if (last != std::string_view::npos && path[last] == '.') result.resize(last);
  result.append(extension);
  return result;
}

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  // A letter counts as a digit only below the base: 'a' is 10, so base 10 rejects it.
  return value < base ? value : -1;
}

// Digits only, in the given base, up to `limit`; nullopt when empty, when any
// other character appears, or when the value exceeds the limit.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // The check after every digit keeps the value at or below a limit of at most 2^32 - 1, so the
    // next multiply by 16 cannot overflow 64 bits.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view text) {
  // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" reads as -1.
  std::size_t hexPrefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X"))
    hexPrefix = 2;
  else if (text.starts_with("$"))
    hexPrefix = 1;
  if (hexPrefix > 0) {
    const auto bits =
        ParseDigits(text.substr(hexPrefix), 16, std::numeric_limits<std::uint32_t>::max());
    if (!bits) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
  }

  bool negative = false;
  if (text.starts_with("-") || text.starts_with("+")) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The negative limit is one larger: "-2147483648" gives the magnitude 2^31, and negating it in
  // 64 bits yields the int32 minimum.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  const auto magnitude = ParseDigits(text, 10, limit);
  if (!magnitude) return std::nullopt;
  const auto signedValue = static_cast<std::int64_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

std::int32_t ReadSettingsInteger(std::string_view text, std::int32_t fallback) {
  return ParseSettingsInteger(text).value_or(fallback);
}

std::string FormatSettingsInteger(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace tarnwell
