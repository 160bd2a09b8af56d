/*
 * Finds the closing phrase in markup by a plain substring search.
 */
#include "reading/end_of_book.h"

#include "reading/text_primitives.h"

namespace tarnwell {

bool HoldsEndOfBook(std::string_view markup) {
  return ContainsText(EndOfBookPhrase, markup);
}

}  // namespace tarnwell
