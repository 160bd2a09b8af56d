// Any bytes must give a document exactly when they are rich text, and
// RichTextError otherwise, never a crash or a hang; a document must keep the
// text limit, hold UTF-8 runs without stray line breaks, and the plain-text
// reading of the same bytes must always succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtf_reader.h"
#include "reading/code_page_1252.h"

namespace {

// Small enough that the fuzzer reaches the limit often.
constexpr std::size_t kFuzzTextLimit = 4096;

// Within the limit, and every line break is a paragraph's own "\r\n": runs
// never carry CR or LF of their own.
void CheckDocument(const tarnwell::RichDocument& document) {
  if (tarnwell::PlainText(document).size() > kFuzzTextLimit) std::abort();
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) {
      if (run.text.empty() || run.text.find_first_of("\r\n") != std::string::npos) std::abort();
      if (!tarnwell::Utf8ToCp1252(run.text)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool richText = tarnwell::IsRichText(bytes);
  try {
    CheckDocument(tarnwell::ParseRichText(bytes, kFuzzTextLimit));
    if (!richText) std::abort();
  } catch (const tarnwell::RichTextError&) {
    if (richText) std::abort();
  }
  CheckDocument(tarnwell::PlainTextDocument(bytes, kFuzzTextLimit));
  return 0;
}
