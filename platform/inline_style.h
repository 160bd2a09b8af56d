// The one thing the reader asks of an element's style attribute: whether it
// hides the element.
#pragma once

#include <string_view>

namespace tarnwell {

// True when the declarations of a style attribute set "display: none": names
// and values in any case, with blanks and comments anywhere between them, the
// last declaration winning unless an earlier one is "!important".
bool StyleHidesElement(std::string_view style);

}  // namespace tarnwell
