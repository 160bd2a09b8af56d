// ASCII-only case folding: the markup's names and the lexicon's words are
// ASCII, and locale-dependent folding would make the mapping vary by machine.
#pragma once

#include <string_view>

namespace tarnwell {

constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` equals `lower` (already lower case) ignoring ASCII case.
constexpr bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (LowerAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace tarnwell
