// The table's shape: what the listing promises about its rows.
#include "reading/pronunciation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// count_if yields a signed difference; the cast lets the result compare with the unsigned literals
// below.
std::size_t CountKind(const PronunciationTable& table, GuardKind kind) {
  return static_cast<std::size_t>(std::count_if(
      table.begin(), table.end(), [kind](const auto& rule) { return rule.kind == kind; }));
}

TEST(PronunciationTable, ListedRowsHaveTheListedShape) {
  const PronunciationTable& listed = ListedPronunciationTable();
  ASSERT_EQ(listed.size(), 336u);
  // Of the 336 listed rows, two guard on any of several strings and one on a string but not
  // another.
  EXPECT_EQ(CountKind(listed, GuardKind::kContainsAnyOf), 2u);
  EXPECT_EQ(CountKind(listed, GuardKind::kContainsButNot), 1u);
  EXPECT_EQ(listed[2].kind, GuardKind::kContainsButNot);  // "--" but not "cr--"
  EXPECT_EQ(listed[2].guards[1], "cr--");
}

// Walks the full table, book rows included; chapter 0 marks a row that is no heading, so the
// non-zero ones must be exactly 42 heading rows, descending: the first is 42 and the 42nd is 1.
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

TEST(PronunciationTable, HighestChapterIsTheLastHeadingsNumber) {
  EXPECT_EQ(HighestChapter(), 42);
  EXPECT_EQ(HighestChapter(ListedPronunciationTable()), 42);
  // An empty table has no heading row and gives 0, the same value rows use for no chapter.
  EXPECT_EQ(HighestChapter({}), 0);
}

// Guards and pairs are fixed-size arrays whose used part comes first; GuardCount and PairCount
// give its length, and every slot after it must be empty.
TEST(PronunciationTable, EveryRowIsWellFormed) {
  for (const PronunciationTable* table : {&ListedPronunciationTable(), &FullPronunciationTable()}) {
    for (std::size_t i = 0; i < table->size(); ++i) {
      const PronunciationRule& rule = (*table)[i];
      SCOPED_TRACE(testing::Message() << "row index " << i << " guard " << rule.guards[0]);
      const std::size_t guards = rule.GuardCount();
      // A plain row has one guard, a but-not row the string and its exception, an any-of row two
      // or three alternatives.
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
          // For used pairs only the replacement is checked to be non-empty.
          EXPECT_FALSE(rule.pairs[p].replacement.empty());
        } else {
          EXPECT_TRUE(rule.pairs[p].pattern.empty() && rule.pairs[p].replacement.empty());
        }
      }
      EXPECT_TRUE(rule.chapter >= 0 && rule.chapter <= 42);
    }
  }
}

// Each listing line is either a listed row or, with a non-zero bookSlot, a slot where book rows
// are merged.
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
  // A greedy subsequence check: next advances whenever a full-table row has the same guards and
  // first replacement as the listed row it waits for, and it must reach the end.
  for (const PronunciationRule& rule : full) {
    if (next < listed.size() && rule.guards == listed[next].guards &&
        rule.pairs[0].replacement == listed[next].pairs[0].replacement) {
      ++next;
    }
  }
  EXPECT_EQ(next, listed.size());
}

// Numbers run on through the listing: a slot takes listingRows numbers from next, a listed row
// takes one, so a slot at 5 spanning 3 rows makes the next listed row 8; 609 numbers less 273 in
// slots leave the 336 listed rows.
TEST(PronunciationTable, SlotsAndListedRowsNumberTheListingWithoutGapOrOverlap) {
  std::int32_t next = 1;
  int listingBookRows = 0;
  const PronunciationTable& listed = ListedPronunciationTable();
  std::size_t row = 0;
  for (const ListedLine& line : ListedLines()) {
    if (line.bookSlot != 0) {
      EXPECT_EQ(line.bookSlot, next) << "a slot begins where the listing's rows before it end";
      EXPECT_GT(line.listingRows, 0) << "slot " << line.bookSlot;
      next += line.listingRows;
      listingBookRows += line.listingRows;
      continue;
    }
    ASSERT_LT(row, listed.size());
    EXPECT_EQ(listed[row++].number, (RowNumber{false, next})) << "row after " << next - 1;
    ++next;
  }
  EXPECT_EQ(next - 1, 609) << "the listing's rows";
  EXPECT_EQ(listingBookRows, 273);
}

// Collects the trailing number of each single-line row entry, such as a Row call followed by a
// line comment holding the number; they must match the table's numbers in order, so a row split
// over lines goes uncounted and fails.
TEST(PronunciationTable, TheNumberWrittenAfterEachListedRowIsItsOwn) {
  std::ifstream source(TARNWELL_LISTED_TABLE_SOURCE);
  ASSERT_TRUE(source) << TARNWELL_LISTED_TABLE_SOURCE;
  const std::regex rowLine(R"(^\s*(Row|Guarded|AnyOf|ButNot|Heading)\(.*\),\s*//\s*(\d+)\s*$)");
  std::vector<std::int32_t> written;
  for (std::string line; std::getline(source, line);) {
    std::smatch match;
    if (std::regex_match(line, match, rowLine)) written.push_back(std::stoi(match[2]));
  }
  std::vector<std::int32_t> numbers;
  for (const PronunciationRule& rule : ListedPronunciationTable()) {
    numbers.push_back(rule.number.number);
  }
  EXPECT_EQ(written, numbers);
}

// Book rows are numbered 1 to N by their place in the books data, whatever slot they land in, so
// they are sorted before comparing; listed rows keep their listed numbers in order.
TEST(PronunciationTable, BookRowsAreNumberedByTheirPlaceInTheBooksData) {
  std::vector<std::int32_t> bookNumbers;
  std::size_t listedRow = 0;
  for (const PronunciationRule& rule : FullPronunciationTable()) {
    if (rule.number.bookRow) {
      bookNumbers.push_back(rule.number.number);
    } else {
      EXPECT_EQ(rule.number, ListedPronunciationTable()[listedRow++].number);
    }
  }
  std::sort(bookNumbers.begin(), bookNumbers.end());
  std::vector<std::int32_t> expected(BookRows().size());
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(bookNumbers, expected);
}

}  // namespace
}  // namespace tarnwell
