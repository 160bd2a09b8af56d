// The book as rich text: paragraphs of formatted runs, read from an RTF file
// (or from plain text). No GUI types here; the window turns a RichDocument
// into its own document.
#pragma once

#include <cstddef>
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
  bool monospace = false;      // code and preformatted text of a marked-up book
};

// A \par or \line ends a paragraph (endsWithLineBreak = true; a \line paragraph
// keeps the formatting of the one it continues). Text after the last break forms
// a final paragraph with endsWithLineBreak = false.
struct RichParagraph {
  std::vector<TextRun> runs;
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  bool endsWithLineBreak = true;
  // What a marked-up book (EPUB, HTML) says the paragraph is; rich and plain
  // text leave these as they are.
  int headingLevel = 0;   // 1 to 6 in a heading, 0 elsewhere
  int indentLevel = 0;    // how many block quotes and lists hold it
  bool bulleted = false;  // the first paragraph of an item of a bulleted list
};

// What the document says of itself, as a word processor records it (RTF's
// {\info{\title ...}{\author ...}}): UTF-8, empty when it says nothing.
struct DocumentInfo {
  std::string title;
  std::string author;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
  DocumentInfo info;
};

// The most plain-text characters a book holds (a line break counts two): the
// reader drops text beyond it, which bounds memory for hostile files of any
// size, and the view is given the same limit, so it shows all that is read.
inline constexpr std::size_t kBookTextLimit = 0xFFFFF;

// Plain-text reading of code page 1252 bytes: one paragraph per line, lines
// split at CR LF, LF or CR. Never fails.
RichDocument PlainTextDocument(std::string_view fileBytes);
RichDocument PlainTextDocument(std::string_view fileBytes, std::size_t textLimit);

// The document's plain text in code page 1252, as the reading pipeline takes
// it: one byte for each position of the window's view, a character outside the
// code page "?" (one beyond 16 bits "??", and a byte of a run that starts no
// UTF-8 character "?"); every line break is "\r\n".
std::string PlainText(const RichDocument& document);

}  // namespace tarnwell
