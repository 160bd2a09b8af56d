// Spells out the few abbreviations whose full stops would otherwise end a sentence.
#pragma once

#include <string>
#include <string_view>

#include "reading/tracked_text.h"

namespace tarnwell {

// Applies the abbreviation table, row by row, to a whole paragraph before it is
// split. Exact, case-sensitive, every occurrence. No input is an error.
std::string ExpandAbbreviations(std::string_view paragraph);

// The same, in place, remembering where each character of the result came from.
void ExpandAbbreviations(TrackedText& paragraph);

}  // namespace tarnwell
