// The constant markup texts, kept as a numbered string table and loaded by
// number where they are used.
#pragma once

#include <string>

namespace tarnwell {

enum class MarkupString : int {
  kOpeningVoiceTag = 1,
  kClosingVoiceTag = 2,
};

// The text stored under `id`. Every id above has a text; an unknown number gives "".
std::string LoadMarkupString(MarkupString id);

}  // namespace tarnwell
