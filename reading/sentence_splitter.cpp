#include "reading/sentence_splitter.h"

#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

enum class TerminatorRule {
  kEarlier,  // an earlier match moves the cut here and takes the row's extra
  kStop,     // an earlier match makes the whole text the sentence
  kColon,    // any match: the cut is the smaller, and the extra becomes 1
};

struct Terminator {
  std::string_view pattern;
  TerminatorRule rule;
  int extra;  // characters after the pattern's first one that stay in the sentence
};

using enum TerminatorRule;

// Order matters: on a tie the earlier row keeps the cut, the stop rows only
// see cuts made by the four rows above them, and the colon rule resets the
// extra for every cut made before it.
constexpr std::array<Terminator, SentenceCursor::kTerminatorCount> kTerminators = {{
    {",\"", kEarlier, 1},     // "Come here,"
    {", \"", kEarlier, 1},    // He said, "Wait
    {".\"", kEarlier, 1},     // "Wait for me."
    {".", kEarlier, 0},       // plain full stop
    {"?\x85", kStop, 0},      // question and ellipsis: one sentence
    {"\"?", kStop, 0},        // quote and question: one sentence
    {"?!\"", kEarlier, 3},    // "Who are you?!" plus one more
    {"?\"", kEarlier, 1},     // "Is it late?"
    {"?--", kEarlier, 1},     // keeps the first hyphen only
    {"?", kEarlier, 0},       // plain question mark
    {"!", kEarlier, 1},       // keeps what follows, usually a blank or quote
    {":", kColon, 1},         // Note:
    {"')", kColon, 1},        // ('Keep Out')
    {"--\"", kEarlier, 2},    // "Wait--"
    {"\x85\"", kEarlier, 1},  // "Well..."
}};

constexpr std::size_t kNoCut = 123456789;

// How much of a text of `length` characters the first sentence takes, before
// trimming; `whole` when no pattern cut it (or a stop row fired), in which
// case the text is the sentence untrimmed. `positionOf(row)` gives the 1-based
// position of the row's first occurrence in the text, 0 when there is none.
struct SentenceExtent {
  std::size_t length;
  bool whole;
};

template <typename PositionOfRow>
SentenceExtent FirstSentenceExtent(std::size_t length, PositionOfRow positionOf) {
  std::size_t cut = kNoCut;
  std::size_t extra = 1;
  for (std::size_t row = 0; row < kTerminators.size(); ++row) {
    const std::size_t position = positionOf(row);
    if (position == 0) continue;
    switch (kTerminators[row].rule) {
      case kEarlier:
        if (position < cut) {
          cut = position;
          extra = static_cast<std::size_t>(kTerminators[row].extra);
        }
        break;
      case kStop:
        if (position < cut) return {length, true};
        break;
      case kColon:
        if (position < cut) cut = position;
        extra = 1;
        break;
    }
  }
  if (cut == kNoCut) return {length, true};
  return {std::min(length, cut + extra), false};
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ExtractFirstSentence(std::string_view text) {
  const SentenceExtent extent = FirstSentenceExtent(
      text.size(), [&](std::size_t row) { return PositionOf(kTerminators[row].pattern, text); });
  if (extent.whole) return std::string(text);
  return std::string(TrimView(text.substr(0, extent.length)));
}

SentenceCursor::SentenceCursor(std::string_view text) : text_(text) {
  searchedFrom_.fill(std::string_view::npos);
  found_.fill(std::string_view::npos);
}

std::string_view SentenceCursor::TrimmedFirstSentence(std::size_t begin, std::size_t end) {
  end = std::min(end, text_.size());
  begin = std::min(begin, end);
  const auto positionOf = [&](std::size_t row) -> std::size_t {
    const std::string_view pattern = kTerminators[row].pattern;
    const bool stale = searchedFrom_[row] > begin ||
                       (found_[row] != std::string_view::npos && found_[row] < begin);
    if (stale) {
      searchedFrom_[row] = begin;
      found_[row] = text_.find(pattern, begin);
    }
    // The first occurrence from `begin` on; past `end` there is none inside.
    if (found_[row] == std::string_view::npos || found_[row] + pattern.size() > end) return 0;
    return found_[row] - begin + 1;
  };
  const SentenceExtent extent = FirstSentenceExtent(end - begin, positionOf);
  return TrimView(text_.substr(begin, extent.length));
}

}  // namespace tarnwell
