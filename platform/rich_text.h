// The book as rich text: paragraphs of formatted runs, read from an RTF file
// (or, when it is not valid rich text, from plain text). No GUI types here; the
// window turns a RichDocument into its own document.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

enum class ParagraphAlignment { Left, Center, Right, Justify };

// A stretch of text with one character format.
struct TextRun {
  std::string text;  // UTF-8, as the file's code pages spell it; a tab is '\t'
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int fontSizeHalfPoints = 0;  // 0 = the view's default
};

// A \par or \line ends a paragraph (endsWithLineBreak = true; a \line paragraph
// keeps the formatting of the one it continues). Text after the last break forms
// a final paragraph with endsWithLineBreak = false.
struct RichParagraph {
  std::vector<TextRun> runs;
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  bool endsWithLineBreak = true;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
};

class RichTextError : public std::runtime_error {
  using runtime_error::runtime_error;
};

class BookLoadError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// Text beyond this many plain-text characters (a line break counts two) is
// dropped while reading. It is twice the view's own limit, so the view
// shows the same text, and it bounds memory for hostile files of any size.
inline constexpr std::size_t kDefaultTextLimit = std::size_t{2} << 20;

// True when the bytes are rich text: "{\rtf" (not followed by a letter)
// after an optional UTF-8 byte-order mark and blanks.
bool IsRichText(std::string_view fileBytes);

// Reads RTF bytes as leniently as word processors do: text after the group
// that closes the document is ignored, a file that ends inside open groups is
// read to its end, and a "\'" without two hex digits is kept as text. 8-bit
// characters are decoded in the code page of the current font, else of the
// document (1252 when it declares none). Throws RichTextError("Not valid rich
// text") only when the bytes are not rich text (IsRichText).
RichDocument ParseRichText(std::string_view fileBytes);
RichDocument ParseRichText(std::string_view fileBytes, std::size_t textLimit);

// Plain-text reading of code page 1252 bytes: one paragraph per line, lines
// split at CR LF, LF or CR. Never fails.
RichDocument PlainTextDocument(std::string_view fileBytes);
RichDocument PlainTextDocument(std::string_view fileBytes, std::size_t textLimit);

// Loads the book file read-only: as rich text when it is (IsRichText), else as
// plain text. Throws
// BookLoadError("Cannot open file <path as given>") when the file cannot be
// opened and BookLoadError("Failed to Load Stream") when it cannot be read.
RichDocument LoadBookFile(const std::filesystem::path& path);

// The document's plain text in code page 1252, as the reading pipeline takes
// it: a character outside the code page becomes "?" (so does every byte of a
// run that is not UTF-8); every line break is "\r\n".
std::string PlainText(const RichDocument& document);

}  // namespace tarnwell
