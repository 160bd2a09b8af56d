// What the RTF reader does with each control word it knows. Words that are not
// in the table are ignored, as RTF asks of readers.
#pragma once

#include <string_view>

namespace tarnwell {

enum class RtfAction {
  kSkipDestination,   // the group holds no visible text
  kCharacter,         // inserts `value`, a code page 1252 byte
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
};

struct RtfControlWord {
  std::string_view name;
  RtfAction action;
  int value = 0;
};

// The entry for `name`, or nullptr when the reader ignores the word.
const RtfControlWord* FindRtfControlWord(std::string_view name);

}  // namespace tarnwell
