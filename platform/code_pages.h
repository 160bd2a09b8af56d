// The single-byte code pages that rich-text files declare for their 8-bit
// characters: the document's (\ansicpgN, \mac, \pc, \pca) and a font's
// (\fcharsetN, \cpgN).
#pragma once

#include <array>

namespace tarnwell {

class SingleByteCodePage {
 public:
  // `upperHalf` holds the code points of bytes 0x80 to 0xFF; bytes below 0x80
  // are ASCII in every supported code page.
  explicit SingleByteCodePage(const std::array<char32_t, 128>& upperHalf) : upper_(upperHalf) {}

  // The byte's code point; U+FFFD for a byte the code page leaves undefined.
  char32_t Decode(unsigned char byte) const { return byte < 0x80 ? byte : upper_[byte - 0x80]; }

 private:
  std::array<char32_t, 128> upper_;
};

// Windows code page 1252, the code page of a document that declares none. Its
// five undefined bytes decode to the C1 controls of the same value, so that
// they come back unchanged when the text is turned into code page 1252.
const SingleByteCodePage& Cp1252CodePage();

// The code page with this Windows number (1250 to 1258, 437, 850, 852, 866,
// 874, Mac Roman 10000, Mac Cyrillic 10007, Mac Central European 10029), or
// nullptr when it is not supported here (multi-byte pages among them). Built
// from the system's character-set converter at first use; a page the system
// cannot convert is not supported.
const SingleByteCodePage* FindCodePage(int number);

// The code page that a font's \fcharsetN stands for, or 0 when it stands for
// none of its own (the default and symbol character sets, unknown numbers).
int CodePageOfCharset(int charset);

}  // namespace tarnwell
