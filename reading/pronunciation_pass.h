// The last step before a sentence is spoken: the pronunciation table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/pronunciation_table.h"

namespace tarnwell {

// Runs every row of `table`, in order, over a wrapped sentence: a row whose
// guard holds replaces every occurrence of each of its patterns, and a heading
// row stores its number in `chapter`. The indexes of the rows that fired are
// appended to `firedRows` when given. No input is an error.
std::string ApplyPronunciationRules(std::string_view text, std::int32_t& chapter,
                                    const PronunciationTable& table = FullPronunciationTable(),
                                    std::vector<std::size_t>* firedRows = nullptr);

}  // namespace tarnwell
