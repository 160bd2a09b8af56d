// What the RTF reader does with each control word it knows. Words that are not
// in the table are ignored, as RTF asks of readers.
#pragma once

#include <string_view>

namespace tarnwell {

enum class RtfAction {
  kSkipDestination,   // the group holds no visible text
  kFontTable,         // a destination without visible text that defines the fonts
  kDocumentInfo,      // \info: a destination without visible text that describes the document
  kDocumentTitle,     // \title inside \info
  kDocumentAuthor,    // \author inside \info
  kCharacter,         // inserts `value`, a Unicode code point
  kNothing,           // a character that has no visible form (still one \uc fallback)
  kParagraphEnd,      // \par
  kLineBreak,         // \line
  kSoftParagraphEnd,  // ends the paragraph only when it holds text (\page, \sect, \row)
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kFontSize,
  kHidden,            // \v: text that is not shown
  kPlain,             // default character format
  kParagraphDefault,  // default paragraph format
  kAlignment,         // `value` is a ParagraphAlignment
  kUnicodeSkipCount,  // \ucN
  kUnicodeCharacter,  // \uN
  kBinary,            // \binN: N raw bytes follow
  kCharacterSet,      // \ansi, \mac, \pc, \pca: the document's code page is `value`
  kDocumentCodePage,  // \ansicpgN
  kFont,              // \fN: selects a font, or names the one the font table defines
  kDefaultFont,       // \deffN
  kFontCharset,       // \fcharsetN of the font being defined
  kFontCodePage,      // \cpgN of the font being defined
};

struct RtfControlWord {
  std::string_view name;
  RtfAction action;
  int value = 0;
};

// The entry for `name`, or nullptr when the reader ignores the word.
const RtfControlWord* FindRtfControlWord(std::string_view name);

}  // namespace tarnwell
