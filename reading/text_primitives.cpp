/*
 * Implements the byte-level text helpers the reading code builds on: a 1-based search,
 * non-overlapping replacement, blank and word-character tests, trimming and 1-based range
 * deletion. Every function treats one byte as one character and compares bytes exactly, with no
 * case folding. The functions share no state.
 */
#include "reading/text_primitives.h"

#include <algorithm>
#include <limits>

namespace tarnwell {

// Converts std::string_view's 0-based result to 1-based, keeping 0 for not found; "b" in "abcb" is
// found at 1 and returned as 2.
std::size_t PositionOf(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  const auto found = text.find(pattern);
  return found == std::string_view::npos ? 0 : found + 1;
}

bool ContainsText(std::string_view pattern, std::string_view text) {
  return PositionOf(pattern, text) > 0;
}

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  // An empty pattern would match at every position, so the text is returned unchanged.
  if (pattern.empty()) return std::string(text);
  std::string result;
  // The input size is only a starting capacity; longer replacements make the result grow past it.
  result.reserve(text.size());
  std::size_t from = 0;
  // Searching resumes in `text`, past the whole match, so matches never overlap and nothing
  // appended to `result` is searched again.
  for (auto found = text.find(pattern); found != std::string_view::npos;
       found = text.find(pattern, from)) {
    result.append(text.substr(from, found - from));
    result.append(replacement);
    from = found + pattern.size();
  }
  result.append(text.substr(from));
  return result;
}

bool IsBlankByte(char c) {
  // The cast keeps bytes above 127 from becoming negative and counting as blank.
  return static_cast<unsigned char>(c) <= 32;
}

bool IsWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
  if ((byte >= '0' && byte <= '9') || byte == '\'') return true;
  // Code page 1252 letters: the accented range and the few letters below it.
  return byte >= 0xC0 || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A ||
         byte == 0x9C || byte == 0x9E || byte == 0x9F;
}

// Trims from the front first, then stops the back at `first`, so blanks only give an empty string.
std::string Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlankByte(text[first])) ++first;
  while (last > first && IsBlankByte(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

void DeleteRange(std::string& text, std::int64_t index, std::int64_t count) {
  const auto length = static_cast<std::int64_t>(text.size());
  // The index is 1-based; index 0 or a negative index, an index past the end or a non-positive
  // count removes nothing.
  if (index < 1 || index > length || count <= 0) return;
  // Bytes from `index` to the end: for "abcd" and index 3 that is 4 - 3 + 1 = 2, which caps an
  // overlong count.
  const std::int64_t available = length - index + 1;
  text.erase(static_cast<std::size_t>(index - 1),
             static_cast<std::size_t>(std::min(count, available)));
}

}  // namespace tarnwell
