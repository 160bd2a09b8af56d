// Conversion between code page 1252 bytes and Unicode / UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// The Unicode code point of one code page 1252 byte. The five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, as the system's conversion does.
char32_t Cp1252ToCodePoint(unsigned char byte);

// The code page 1252 byte for a code point, or nullopt when it has none.
std::optional<unsigned char> CodePointToCp1252(char32_t codePoint);

// Code page 1252 bytes to UTF-8. Never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to code page 1252; a character outside the code page becomes "?".
// Returns nullopt when the input is not valid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Decodes the UTF-8 sequence at `pos` (before the end of `text`) and moves
// `pos` past it; nullopt, with `pos` unchanged, for a malformed, overlong,
// surrogate or out-of-range sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tarnwell
