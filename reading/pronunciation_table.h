// The pronunciation table: the rows listed for every book, with the places
// where the book's own rows are merged in.
#pragma once

#include <cstdint>
#include <span>

#include "reading/pronunciation_rule.h"

namespace tarnwell {

// A line of the listed table: a rule, or (bookSlot > 0) the place where the
// book rows of that slot go. Slots are numbered by the row number at which
// they begin in the listing, and stand for `listingRows` rows of it.
struct ListedLine {
  PronunciationRule rule{};
  int bookSlot = 0;
  int listingRows = 0;
};

// One of the book's own rows and the slot it belongs to.
struct BookRow {
  int slot;
  PronunciationRule rule;
};

std::span<const ListedLine> ListedLines();
std::span<const BookRow> BookRows();

// The listed rows in order, with the book rows of each slot at its place when
// `withBookRows` is true. Book rows whose slot the listing lacks are dropped.
// Every row carries its stable number (RowNumber).
PronunciationTable BuildPronunciationTable(bool withBookRows);

// Built once and kept: the table with and without the book's rows.
const PronunciationTable& FullPronunciationTable();
const PronunciationTable& ListedPronunciationTable();

// The highest chapter number a heading row of `table` records. A reading's
// chapter runs from 0 (no heading met yet) to it; 0 when no row records one.
std::int32_t HighestChapter(const PronunciationTable& table = FullPronunciationTable());

}  // namespace tarnwell
