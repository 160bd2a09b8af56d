// Any bytes must give a document or RichTextError, never a crash or a hang;
// a document must keep the text limit, and the plain-text reading of the same
// bytes must always succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rich_text.h"

namespace {

// Small enough that the fuzzer reaches the limit often.
constexpr std::size_t kFuzzTextLimit = 4096;

void CheckWithinLimit(const tarnwell::RichDocument& document) {
  if (tarnwell::PlainText(document).size() > kFuzzTextLimit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    CheckWithinLimit(tarnwell::ParseRichText(bytes, kFuzzTextLimit));
  } catch (const tarnwell::RichTextError&) {
  }
  CheckWithinLimit(tarnwell::PlainTextDocument(bytes, kFuzzTextLimit));
  return 0;
}
