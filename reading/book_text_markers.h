// Keeps the book's own "<", ">" and "&" apart from the markup the pipeline
// inserts. While a paragraph goes through the pipeline each of them travels as
// a byte that code page 1252 leaves undefined, so no rule, tag or pattern can
// ever match it; the finished utterance spells them as XML character entities.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// The bytes that stand for the book's "<", ">" and "&" inside the pipeline.
inline constexpr char kBookLessThan = '\x81';
inline constexpr char kBookGreaterThan = '\x8D';
inline constexpr char kBookAmpersand = '\x8F';

// Book text with its "<", ">" and "&" replaced by their markers, byte for
// byte (positions do not move). A marker byte already in the text becomes
// 0x7F, which is spoken as the blank that the control character was.
std::string MarkBookText(std::string_view bookText);

// Markup with every marker spelled as "&lt;", "&gt;" or "&amp;"; text without
// markers comes back unchanged.
std::string SpellBookMarkersAsEntities(std::string_view markup);

}  // namespace tarnwell
