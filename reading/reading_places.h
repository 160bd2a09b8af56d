// The places a reading can go on from, in a view's plain text (code page
// 1252, line breaks as CR LF): where its sentences and paragraphs start, as
// the reading itself splits them, and the next or previous one from a place,
// for skipping back and forth.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwell {

// The start of the paragraph that holds `position`: just after the line feed
// before it, or 0. A position at or past the end belongs to the last line.
std::size_t ParagraphStartAt(std::string_view plainText, std::size_t position);

// Where each sentence of the paragraph starting at `paragraphStart` begins,
// as the reading splits it; none for a blank paragraph or past the end.
std::vector<std::size_t> SentenceStarts(std::string_view plainText, std::size_t paragraphStart);

enum class SkipUnit { kSentence, kParagraph };

// Where a skip from `place` leads: forward, the first start of a sentence (or
// of a paragraph's first sentence) after `place`; back, the last one before
// it, so that from inside a sentence one goes back to its own start. Blank
// paragraphs hold no place. nullopt when there is none that way.
std::optional<std::size_t> SkipFrom(std::string_view plainText, std::size_t place, SkipUnit unit,
                                    bool forward);

// Among ascending `starts`: the first after `place` (forward), else the last
// before it; nullopt when there is none.
std::optional<std::size_t> NeighbourStart(const std::vector<std::size_t>& starts, std::size_t place,
                                          bool forward);

// The index of the last of ascending `starts` at or before `place`; nullopt
// when `place` comes before them all.
std::optional<std::size_t> IndexAt(const std::vector<std::size_t>& starts, std::size_t place);

}  // namespace tarnwell
