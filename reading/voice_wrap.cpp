/*
 * Wraps a sentence in voice tags and strips line breaks, each into a new string.
 */
#include "reading/voice_wrap.h"

#include "reading/tarnwell_const.h"

namespace tarnwell {

std::string WrapSentenceInVoice(std::string_view sentence) {
  std::string markup(kOpeningVoiceTag);
  markup.append(sentence);
  markup.append(kClosingVoiceTag);
  return markup;
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // Bytes other than CR and LF keep their order.
    if (c != '\r' && c != '\n') result.push_back(c);
  }
  return result;
}

}  // namespace tarnwell
