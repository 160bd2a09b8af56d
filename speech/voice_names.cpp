/*
 * Maps a requested voice name to a built-in voice id through two fixed tables, one per engine,
 * which share one lookup. Each public function passes its table to VoiceForName. That function
 * trims the request and compares it to each key with EqualsIgnoringAsciiCase, returning the first
 * matching row's voice or nullopt. The keys are lower case, so "  Microsoft SAM\t" finds the
 * "microsoft sam" row.
 */
#include "speech/voice_names.h"

#include <array>
#include <span>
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

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kFliteVoiceNames = {{
    {"microsoft sam", "flite:rms"},
    {"microsoft mike", "flite:awb"},
    {"microsoft mary", "flite:slt"},
}};

std::optional<std::string_view> VoiceForName(
    std::span<const std::pair<std::string_view, std::string_view>> voices,
    std::string_view requestedName);

// Strips only spaces and tabs, and only at the ends. Newlines and inner blanks stay, so "microsoft
// sam" with two spaces matches no row.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::string_view> VoiceForName(
    std::span<const std::pair<std::string_view, std::string_view>> voices,
    std::string_view requestedName) {
  const std::string_view name = TrimBlanks(requestedName);
  for (const auto& [requested, voice] : voices) {
    if (EqualsIgnoringAsciiCase(name, requested)) return voice;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> EspeakVoiceForName(std::string_view requestedName) {
  return VoiceForName(kVoiceNames, requestedName);
}

std::optional<std::string_view> FliteVoiceForName(std::string_view requestedName) {
  return VoiceForName(kFliteVoiceNames, requestedName);
}

}  // namespace tarnwell
