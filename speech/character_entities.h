// The character entities of the reader's markup: how book text writes the
// characters that would otherwise read as markup.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// Replaces "&lt;", "&gt;", "&amp;", "&quot;", "&apos;" and numeric references
// ("&#60;", "&#x3C;") in text of the markup by the code page 1252 characters
// they name ("?" for a character outside the code page). Anything else that
// starts with "&" is left as it stands. Never fails.
std::string DecodeCharacterEntities(std::string_view textCp1252);

}  // namespace tarnwell
