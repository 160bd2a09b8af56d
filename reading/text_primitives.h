// The byte-string primitives that every text routine is built from.
// Text is code page 1252: one byte is one character. Positions are 1-based.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// 1-based position of the first byte-exact occurrence of `pattern` in `text`;
// 0 when it does not occur or when either string is empty.
std::size_t PositionOf(std::string_view pattern, std::string_view text);

// True when `pattern` occurs in `text` (PositionOf > 0).
bool ContainsText(std::string_view pattern, std::string_view text);

// Every non-overlapping occurrence of `pattern`, scanning left to right, is
// replaced; inserted text is never searched again. An empty pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);

// True for the bytes that Trim removes: codes 0..32.
bool IsBlankByte(char c);

// A letter (code page 1252), a digit or an apostrophe: what a whole word may
// not have on either side.
bool IsWordCharacter(char c);

// Removes every byte with code 0..32 from both ends; bytes above 32 always stay.
std::string Trim(std::string_view text);

// Removes `count` bytes from 1-based `index`, in place. An index below 1 or past
// the end, or a count of 0 or less, removes nothing; a long count stops at the end.
void DeleteRange(std::string& text, std::int64_t index, std::int64_t count);

}  // namespace tarnwell
