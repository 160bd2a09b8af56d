#include "speech/spoken_text.h"

#include <algorithm>
#include <string_view>

namespace tarnwell {
namespace {

// Unsure marks count as spoken: merging a pause that is not at the edge would
// lose it, while keeping one that is only lengthens a break.
bool IsSilentByte(char c) {
  static constexpr std::string_view kSilent =
      "!\"'(),-.:;?[]"
      "\x7F\x85\x91\x92\x93\x94\x96\x97\xA0";  // blank marker, ellipsis, quotes, dashes, no-break
                                               // space
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || kSilent.find(c) != std::string_view::npos;
}

}  // namespace

bool IsSpokenText(std::string_view textCp1252) {
  return !std::all_of(textCp1252.begin(), textCp1252.end(), IsSilentByte);
}

}  // namespace tarnwell
