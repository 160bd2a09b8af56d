// Any bytes as one paragraph: the reading must end, every utterance must keep
// its voice element, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reading/paragraph_reading.h"
#include "reading/tarnwell_const.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwell;
  const std::string_view paragraph(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view closingTag = kClosingVoiceTag;
  ParagraphReading reading(paragraph);
  std::int32_t chapter = 0;
  while (reading.HasMoreSentences()) {
    const std::size_t before = reading.rest().size();
    const std::string markup = FinishUtterance(reading.TakeWrappedSentence(), chapter);
    if (reading.rest().size() >= before) std::abort();  // no progress: the reading would hang
    if (!markup.ends_with(closingTag)) std::abort();
  }
  if (chapter < 0 || chapter > 42) std::abort();
  return 0;
}
