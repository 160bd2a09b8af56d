// The table's shape: what the listing promises about its rows.
#include "pronunciation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tarnwell {
namespace {

std::size_t CountKind(const PronunciationTable& table, GuardKind kind) {
  return static_cast<std::size_t>(std::count_if(
      table.begin(), table.end(), [kind](const auto& rule) { return rule.kind == kind; }));
}

TEST(PronunciationTable, ListedRowsHaveTheListedShape) {
  const PronunciationTable& listed = ListedPronunciationTable();
  ASSERT_EQ(listed.size(), 336u);
  EXPECT_EQ(CountKind(listed, GuardKind::kContainsAnyOf), 2u);
  EXPECT_EQ(CountKind(listed, GuardKind::kContainsButNot), 1u);
  EXPECT_EQ(listed[2].kind, GuardKind::kContainsButNot);  // "--" but not "cr--"
  EXPECT_EQ(listed[2].guards[1], "cr--");
}

TEST(PronunciationTable, ChapterRowsRunFrom42DownTo1WithoutAGap) {
  std::vector<std::int32_t> chapters;
  for (const auto& rule : FullPronunciationTable()) {
    if (rule.chapter != 0) chapters.push_back(rule.chapter);
  }
  ASSERT_EQ(chapters.size(), 42u);
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    EXPECT_EQ(chapters[i], static_cast<std::int32_t>(42 - i));
  }
}

TEST(PronunciationTable, EveryRowIsWellFormed) {
  for (const PronunciationTable* table : {&ListedPronunciationTable(), &FullPronunciationTable()}) {
    for (std::size_t i = 0; i < table->size(); ++i) {
      const PronunciationRule& rule = (*table)[i];
      SCOPED_TRACE(testing::Message() << "row index " << i << " guard " << rule.guards[0]);
      const std::size_t guards = rule.GuardCount();
      switch (rule.kind) {
        case GuardKind::kContains:
          EXPECT_EQ(guards, 1u);
          break;
        case GuardKind::kContainsAnyOf:
          EXPECT_TRUE(guards == 2 || guards == 3);
          break;
        case GuardKind::kContainsButNot:
          EXPECT_EQ(guards, 2u);
          break;
      }
      for (std::size_t g = guards; g < rule.guards.size(); ++g) EXPECT_TRUE(rule.guards[g].empty());
      const std::size_t pairs = rule.PairCount();
      EXPECT_GE(pairs, 1u);
      for (std::size_t p = 0; p < rule.pairs.size(); ++p) {
        if (p < pairs) {
          EXPECT_FALSE(rule.pairs[p].replacement.empty());
        } else {
          EXPECT_TRUE(rule.pairs[p].pattern.empty() && rule.pairs[p].replacement.empty());
        }
      }
      EXPECT_TRUE(rule.chapter >= 0 && rule.chapter <= 42);
    }
  }
}

TEST(PronunciationTable, BookRowsAreMergedAtExistingSlotsInTheirOrder) {
  std::set<int> slots;
  for (const ListedLine& line : ListedLines()) {
    if (line.bookSlot != 0) slots.insert(line.bookSlot);
  }
  EXPECT_EQ(slots.size(), 120u);
  for (const BookRow& row : BookRows()) {
    EXPECT_TRUE(slots.contains(row.slot)) << "book row for a missing slot " << row.slot;
    EXPECT_EQ(row.rule.chapter, 0) << "book rows record no chapter";
  }
  const PronunciationTable& full = FullPronunciationTable();
  EXPECT_EQ(full.size(), ListedPronunciationTable().size() + BookRows().size());

  // The listed rows keep their relative order with the book rows in between.
  std::size_t next = 0;
  const PronunciationTable& listed = ListedPronunciationTable();
  for (const PronunciationRule& rule : full) {
    if (next < listed.size() && rule.guards == listed[next].guards &&
        rule.pairs[0].replacement == listed[next].pairs[0].replacement) {
      ++next;
    }
  }
  EXPECT_EQ(next, listed.size());
}

}  // namespace
}  // namespace tarnwell
