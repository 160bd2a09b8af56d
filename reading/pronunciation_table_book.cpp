// The book's own rows: respellings, emphasis and names tuned to the text of
// "The Voyage of Jasper Tarnwell". Each row names the slot of the listed table
// where it runs (the listed row number at which the slot begins); rows of one
// slot run in the order given here.

#include "pronunciation_table.h"
#include "pronunciation_table_builders.h"

namespace tarnwell {
namespace {

using namespace table_builders;

// clang-format off
constexpr BookRow kBookRows[] = {
    // Three guards that the table tests between its rows with nothing left to
    // replace; here they emphasise the word in the form of the rows around them.
    Book(128, "HIM!", "<emph>HIM</emph>!"),
    Book(214, " MATTER ", " <emph>MATTER</emph> "),
    Book(485, " IS,", " <emph>is,</emph>"),
};
// clang-format on

}  // namespace

std::span<const BookRow> BookRows() {
  return kBookRows;
}

}  // namespace tarnwell
