#include "pronunciation_table.h"

namespace tarnwell {

PronunciationTable BuildPronunciationTable(bool withBookRows) {
  PronunciationTable table;
  for (const ListedLine& line : ListedLines()) {
    if (line.bookSlot == 0) {
      table.push_back(line.rule);
      continue;
    }
    if (!withBookRows) continue;
    for (const BookRow& row : BookRows()) {
      if (row.slot == line.bookSlot) table.push_back(row.rule);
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

}  // namespace tarnwell
