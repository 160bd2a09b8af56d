// Any INI text: a write must be read back, must not disturb other keys, and
// must change nothing when repeated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ini_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto before = tarnwell::FindIniValue(text, "Bookmarks", "Line");
  const auto other = tarnwell::FindIniValue(text, "Metrics", "Left");

  const std::string written = tarnwell::SetIniValue(text, "Bookmarks", "Cursor", "-42");
  Check(tarnwell::FindIniValue(written, "bookmarks", " CURSOR ") == "-42");
  Check(tarnwell::FindIniValue(written, "Bookmarks", "Line") == before);
  Check(tarnwell::FindIniValue(written, "Metrics", "Left") == other);
  Check(tarnwell::SetIniValue(written, "Bookmarks", "Cursor", "-42") == written);
  return 0;
}
