/*
 * Converts between code page 1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 up equal their
 * code points. The 32 bytes from 0x80 to 0x9F go through one lookup table, indexed by byte going
 * forward and searched by code point going back. Both string conversions copy runs of ASCII
 * unchanged and convert only the bytes between those runs.
 */
#include "reading/code_page_1252.h"

#include <array>

namespace tarnwell {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t value = 0;
  // The lead byte's high bits give the sequence length and the low bits that carry value. For
  // example 0xE2 matches 1110xxxx, so the length is 3 and the value starts at 0x02.
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
    return std::nullopt;
  }
  // A sequence cut short by the end of the text fails before any byte past the end is read.
  if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // Indexed by length, this gives the smallest value that needs that many bytes. A smaller value
  // is an overlong form, for example C0 80 decoding to 0. Surrogates and values above 0x10FFFF are
  // rejected as well.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += static_cast<std::size_t>(length);
  return value;
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
  // Only 0x80 to 0x9F differ from Latin-1; the table index is the byte minus 0x80.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> CodePointToCp1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  // Code points from 0x80 to 0x9F also reach this search and get a byte only when the table lists
  // them. The matching index plus 0x80 is the byte.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// The byte count follows the code point's range. For example 0xE9 is below 0x800, so it becomes
// 0xC3 (0xC0 | 0xE9 >> 6) followed by 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Each non-ASCII byte grows to two or three bytes; the extra eighth is only a starting capacity.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t pos = 0; pos < bytes.size();) {
    // Most text is ASCII, the same in both: copied a stretch at a time.
    std::size_t ascii = pos;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > pos) {
      out.append(bytes.substr(pos, ascii - pos));
      pos = ascii;
      continue;
    }
    // A non-ASCII byte is converted on its own; the next turn of the loop looks for ASCII again.
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(bytes[pos++])));
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    // Most text is ASCII, the same in both: copied a stretch at a time.
    std::size_t ascii = pos;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    if (ascii > pos) {
      out.append(utf8.substr(pos, ascii - pos));
      pos = ascii;
      continue;
    }
    // One malformed sequence makes the whole conversion fail.
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    // A code point the code page lacks, such as a CJK character, becomes "?".
    out.push_back(static_cast<char>(CodePointToCp1252(*cp).value_or('?')));
  }
  return out;
}

}  // namespace tarnwell
