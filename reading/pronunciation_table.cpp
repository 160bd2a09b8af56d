/*
 * Builds the pronunciation table by walking the listed lines in order. Each rule is copied with
 * its listing number, and each slot marker can be expanded into the book rows tagged with that
 * slot. Two function-local statics cache the table with and without book rows. HighestChapter
 * scans any table for its largest chapter.
 */
#include "reading/pronunciation_table.h"

#include <algorithm>

namespace tarnwell {

PronunciationTable BuildPronunciationTable(bool withBookRows) {
  PronunciationTable table;
  std::int32_t listed = 1;
  for (const ListedLine& line : ListedLines()) {
    if (line.bookSlot == 0) {
      table.push_back(line.rule);
      table.back().number = {false, listed++};
      continue;
    }
    // A slot line advances the counter by the rows it stands for, so later rules keep their stable
    // numbers; e.g. after heading 51 the counter is 52, BookSlot(52, 4) moves it to 56, and
    // "simple-hearted" gets 56.
    listed += line.listingRows;
    if (!withBookRows) continue;
    const std::span<const BookRow> bookRows = BookRows();
    // Scanning all of BookRows() for each slot keeps the book file's order within a slot; rows
    // whose slot no line names are never reached.
    for (std::size_t i = 0; i < bookRows.size(); ++i) {
      if (bookRows[i].slot != line.bookSlot) continue;
      table.push_back(bookRows[i].rule);
      // Book rows are flagged true and numbered by their 1-based index in BookRows(), not by
      // listing place.
      table.back().number = {true, static_cast<std::int32_t>(i + 1)};
    }
  }
  return table;
}

const PronunciationTable& FullPronunciationTable() {
  static const PronunciationTable table = BuildPronunciationTable(true);
  return table;
}

const PronunciationTable& ListedPronunciationTable() {
  static const PronunciationTable table = BuildPronunciationTable(false);
  return table;
}

std::int32_t HighestChapter(const PronunciationTable& table) {
  std::int32_t highest = 0;
  for (const PronunciationRule& rule : table) highest = std::max(highest, rule.chapter);
  return highest;
}

}  // namespace tarnwell
