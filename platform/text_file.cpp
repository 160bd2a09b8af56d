/*
 * Turns a text file's bytes into characters by one fixed order of choices: UTF-16 when a UTF-16
 * byte-order mark opens it, else UTF-8 when every byte decodes, else code page 1252.
 * TextFileToUtf8 and TextFileDocument make the same choice, so the plain text and the document of
 * one file agree. LineDocument takes the decoded code points one at a time and hands them to a
 * RichDocumentBuilder, ending a paragraph at each line break. Both loops stop once the builder
 * reports Full.
 */
#include "platform/text_file.h"

#include <utility>

#include "platform/rich_document_builder.h"
#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

// Noncharacters that the view takes for the edges of a frame; no text holds them.
bool IsFrameMarker(char32_t c) {
  return c == 0xFDD0 || c == 0xFDD1;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

// Feeds the lines of decoded text to the builder, one paragraph each.
class LineDocument {
 public:
  // The limit goes to the builder, whose Full tells the decoding loops when to stop.
  explicit LineDocument(std::size_t textLimit) : builder_(textLimit) {}

  // A CR sets the flag and a following LF only clears it, so "a\r\nb" makes two paragraphs, while
  // "a\r\rb" makes three, the middle one empty.
  void Add(char32_t c) {
    if (c == '\n' && afterCarriageReturn_) {
      afterCarriageReturn_ = false;  // the second half of a CR LF
      return;
    }
    afterCarriageReturn_ = c == '\r';
    if (c == '\r' || c == '\n' || c == kLineSeparator || c == kParagraphSeparator) {
      builder_.EndParagraph(ParagraphAlignment::Left);
    } else {
      builder_.AppendCharacter(IsFrameMarker(c) ? U'?' : c, plain_);
    }
  }
  bool Full() const { return builder_.Full(); }
  RichDocument Finish() { return builder_.Finish(ParagraphAlignment::Left); }

 private:
  RichDocumentBuilder builder_;
  // Every character is appended with this single default format.
  const CharacterFormat plain_;
  bool afterCarriageReturn_ = false;
};

bool IsSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::string_view bytes) {
  const bool little = bytes.starts_with(kLittleEndianMark);
  if (!little && !bytes.starts_with(kBigEndianMark)) return std::nullopt;
  const auto unitAt = [&](std::size_t pos) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    // With FF FE, the bytes 41 00 give 0x0041; with FE FF, 00 41 give the same unit.
    return little ? first | second << 8 : first << 8 | second;
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  std::size_t pos = 2;
  // Starts past the two-byte mark and stops when fewer than two bytes remain; an odd last byte is
  // handled after the loop.
  for (; pos + 1 < bytes.size(); pos += 2) {
    char32_t c = unitAt(pos);
    // A high surrogate joins only a low one that follows in full: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && pos + 3 < bytes.size()) {
      const char32_t low = unitAt(pos + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        pos += 2;
      }
    }
    AppendUtf8(text, IsSurrogate(c) ? kReplacementCharacter : c);
  }
  if (pos < bytes.size()) AppendUtf8(text, kReplacementCharacter);
  return text;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    // DecodeUtf8 moves `pos` past each character it decodes; the first failure ends the check.
    if (!DecodeUtf8(bytes, pos)) return false;
  }
  return true;
}

std::string TextFileToUtf8(std::string_view bytes) {
  if (auto text = Utf16ToUtf8(bytes)) return std::move(*text);
  return IsValidUtf8(bytes) ? std::string(WithoutByteOrderMark(bytes)) : Cp1252ToUtf8(bytes);
}

RichDocument TextFileDocument(std::string_view bytes, std::size_t textLimit) {
  LineDocument document(textLimit);
  const std::optional<std::string> utf16 = Utf16ToUtf8(bytes);
  if (utf16 || IsValidUtf8(bytes)) {
    const std::string_view text = utf16 ? std::string_view(*utf16) : WithoutByteOrderMark(bytes);
    for (std::size_t pos = 0; pos < text.size() && !document.Full();) {
      // Each character is decoded only after the Full check, so text past the limit is never
      // decoded.
      document.Add(*DecodeUtf8(text, pos));
    }
  } else {
    for (std::size_t i = 0; i < bytes.size() && !document.Full(); ++i) {
      // Code page 1252 maps each byte to exactly one code point, so no byte is ever refused.
      document.Add(Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
    }
  }
  return document.Finish();
}

}  // namespace tarnwell
