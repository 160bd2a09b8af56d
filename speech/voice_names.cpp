#include "speech/voice_names.h"

#include <array>
#include <utility>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

// None of these voices is installed here; each maps to the eSpeak NG voice
// closest in language and sex. "+m3" and "+f3" are eSpeak NG voice variants.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kVoiceNames = {{
    {"microsoft sam", "en-us"},
    {"microsoft mike", "en-us+m3"},
    {"microsoft mary", "en-us+f3"},
}};

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string_view> EspeakVoiceForName(std::string_view requestedName) {
  const std::string_view name = TrimBlanks(requestedName);
  for (const auto& [sapiName, espeakVoice] : kVoiceNames) {
    if (EqualsIgnoringAsciiCase(name, sapiName)) return espeakVoice;
  }
  return std::nullopt;
}

}  // namespace tarnwell
