#include "reading/abbreviations.h"

#include <array>

#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

struct Replacement {
  std::string_view pattern;
  std::string_view replacement;
};

struct AbbreviationRow {
  std::array<std::string_view, 2> guards;  // the row applies when either occurs
  std::array<Replacement, 2> replacements;
};

// Applied in this order: "vizz.:--Rev." before "Rev." so the longer text is
// replaced whole. The pause after a.m. and p.m. holds no character at which
// the sentence splitter cuts.
constexpr std::array<AbbreviationRow, 9> kAbbreviations = {{
    {{"Mr."}, {{{"Mr.", "Mister"}}}},
    {{"Dr."}, {{{"Dr.", "Doctor"}}}},
    {{"COL.", "Col."}, {{{"COL.", "Colonel"}, {"Col.", "Colonel"}}}},
    {{"St."}, {{{"St.", "Saint"}}}},
    {{"vizz.:--Rev."}, {{{"vizz.:--Rev.", "namely, Reverend"}}}},
    {{"Rev."}, {{{"Rev.", "Reverend"}}}},
    {{"a.m."}, {{{"a.m.", "AM <silence msec=\"500\"/>"}}}},
    {{"p.m."}, {{{"p.m.", "PM <silence msec=\"500\"/>"}}}},
    {{"G.G."}, {{{" G.G.", " GG"}}}},
}};

bool RowApplies(const AbbreviationRow& row, std::string_view text) {
  for (std::string_view guard : row.guards) {
    if (ContainsText(guard, text)) return true;
  }
  return false;
}

}  // namespace

void ExpandAbbreviations(TrackedText& paragraph) {
  for (const AbbreviationRow& row : kAbbreviations) {
    if (!RowApplies(row, paragraph.text())) continue;
    for (const Replacement& pair : row.replacements) {
      // ReplaceAll leaves the text alone for the empty pattern of an unused slot.
      paragraph.ReplaceAll(pair.pattern, pair.replacement);
    }
  }
}

std::string ExpandAbbreviations(std::string_view paragraph) {
  TrackedText text(paragraph);
  ExpandAbbreviations(text);
  return text.text();
}

}  // namespace tarnwell
