// UTF-16 files made by the tests from UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "reading/code_page_1252.h"

namespace tarnwell::test {

enum class Endian { kLittle, kBig };

// The text in UTF-16 after its byte-order mark; `utf8` must be valid UTF-8.
inline std::string Utf16Bytes(std::string_view utf8, Endian endian) {
  std::string bytes;
  const auto unit = [&](char32_t value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    bytes += endian == Endian::kLittle ? std::string{low, high} : std::string{high, low};
  };
  unit(0xFEFF);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, pos).value();
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

}  // namespace tarnwell::test
