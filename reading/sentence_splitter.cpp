#include "sentence_splitter.h"

#include <array>

#include "text_primitives.h"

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
constexpr std::array<Terminator, 15> kTerminators = {{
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

}  // namespace

std::string ExtractFirstSentence(std::string_view text) {
  std::size_t cut = kNoCut;
  std::size_t extra = 1;
  for (const Terminator& row : kTerminators) {
    const std::size_t position = PositionOf(row.pattern, text);
    if (position == 0) continue;
    switch (row.rule) {
      case kEarlier:
        if (position < cut) {
          cut = position;
          extra = static_cast<std::size_t>(row.extra);
        }
        break;
      case kStop:
        if (position < cut) return std::string(text);
        break;
      case kColon:
        if (position < cut) cut = position;
        extra = 1;
        break;
    }
  }
  if (cut == kNoCut) return std::string(text);
  return Trim(text.substr(0, std::min(text.size(), cut + extra)));
}

}  // namespace tarnwell
