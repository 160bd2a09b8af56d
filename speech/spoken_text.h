// Whether a stretch of book text makes any sound when it is read.
#pragma once

#include <string_view>

namespace tarnwell {

// True when the text (code page 1252) holds a letter, a digit or a symbol
// that a voice reads out. Blanks, quotes, brackets, dashes and the marks of
// punctuation alone are silent: a quote left after a pause adds no words.
bool IsSpokenText(std::string_view textCp1252);

}  // namespace tarnwell
