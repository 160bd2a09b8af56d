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
  std::string text;  // code page 1252 bytes; a tab is '\t'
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

// Reads RTF bytes. Throws RichTextError("Not valid rich text") when the bytes
// do not start with "{\rtf", when the groups do not balance, when the file is
// truncated inside an escape or a \bin block, or when groups nest too deeply.
RichDocument ParseRichText(std::string_view fileBytes);
RichDocument ParseRichText(std::string_view fileBytes, std::size_t textLimit);

// Plain-text reading: one paragraph per line, lines split at CR LF, LF or CR.
// Never fails.
RichDocument PlainTextDocument(std::string_view fileBytes);
RichDocument PlainTextDocument(std::string_view fileBytes, std::size_t textLimit);

// Loads the book file read-only: as rich text, else as plain text. Throws
// BookLoadError("Cannot open file <path as given>") when the file cannot be
// opened and BookLoadError("Failed to Load Stream") when it cannot be read.
RichDocument LoadBookFile(const std::filesystem::path& path);

// The document's plain text in code page 1252; every line break is "\r\n".
std::string PlainText(const RichDocument& document);

}  // namespace tarnwell
