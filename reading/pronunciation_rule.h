// One guarded replacement of the pronunciation table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwell {

enum class GuardKind {
  kContains,        // the one guard string occurs
  kContainsAnyOf,   // at least one of two or three guard strings occurs
  kContainsButNot,  // the first guard string occurs and the second does not
};

struct ReplacementPair {
  std::string_view pattern;
  std::string_view replacement;
};

// Which row a rule is, whatever table it is built into: a listed row by its
// place in the listing the table was written from, a book row by its place
// among the book's rows (1-based). 0 for a rule of no table.
struct RowNumber {
  bool bookRow = false;
  std::int32_t number = 0;

  friend bool operator==(const RowNumber&, const RowNumber&) = default;
};

// A row: when its guard holds, each pair in turn replaces every occurrence of
// its pattern, and a heading row records its chapter number. Unused guard and
// pair slots are empty.
struct PronunciationRule {
  GuardKind kind = GuardKind::kContains;
  std::array<std::string_view, 3> guards{};
  std::array<ReplacementPair, 3> pairs{};
  std::int32_t chapter = 0;  // 0: the row records no chapter
  // The row reads one of the book's headings (a chapter's, or the preface's,
  // which records no chapter): the sentence it fires on heads a part.
  bool heading = false;
  RowNumber number{};  // set when the table is built

  std::size_t GuardCount() const;
  std::size_t PairCount() const;
  bool GuardHolds(std::string_view text) const;
};

// The ordered table; its order is part of its meaning.
using PronunciationTable = std::vector<PronunciationRule>;

}  // namespace tarnwell
