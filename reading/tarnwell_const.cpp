/*
 * Maps each markup string id to its fixed text through a two-entry table. LoadMarkupString returns
 * a copy of the matching text, or an empty string for an id that is not listed.
 */
#include "reading/tarnwell_const.h"

#include <array>
#include <string_view>

namespace tarnwell {
namespace {

struct StringTableEntry {
  MarkupString id;
  std::string_view text;
};

constexpr std::array<StringTableEntry, 2> kStringTable = {{
    {MarkupString::kOpeningVoiceTag, "<VOICE REQUIRED=\"Name=Microsoft Sam\">"},
    {MarkupString::kClosingVoiceTag, "</VOICE>"},
}};

}  // namespace

std::string LoadMarkupString(MarkupString id) {
  for (const StringTableEntry& entry : kStringTable) {
    if (entry.id == id) return std::string(entry.text);
  }
  return {};
}

}  // namespace tarnwell
