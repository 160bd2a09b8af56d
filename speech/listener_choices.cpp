/*
 * Turns the listener's rate and voice settings into choices, falling back instead of failing.
 * ParseRateSetting and ParseVoiceSetting feed ParseListenerChoices, and ParseRateFactor reads a
 * multiplier like "1.5x" as a percent. FindVoiceOption, ChoicesByVoiceName and
 * ChoicesForVoiceAskedFor resolve a requested name or id; the last throws where the others return
 * null or nullopt.
 */
#include "speech/listener_choices.h"

#include <algorithm>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

int ParseRateSetting(std::string_view text) {
  text = TrimBlanks(text);
  // A sign is only read past: a "-" falls back after the digits, so "-0" gives kNormalRatePercent,
  // while "+150" gives 150 when IsValidRatePercent accepts it.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return kNormalRatePercent;
  int value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return kNormalRatePercent;
    value = value * 10 + (c - '0');
    if (value > kMaxRatePercent) return kNormalRatePercent;  // also keeps it from overflowing
  }
  if (negative) return kNormalRatePercent;
  return IsValidRatePercent(value) ? value : kNormalRatePercent;
}

std::string ParseVoiceSetting(std::string_view text, std::span<const VoiceOption> offered) {
  const std::string_view id = TrimBlanks(text);
  for (const VoiceOption& option : offered) {
    // Returns the offered option's own spelling of the id; no match gives an empty string.
    if (SameIgnoringAsciiCase(id, option.id)) return option.id;
  }
  return {};
}

ListenerChoices ParseListenerChoices(std::string_view voiceText, std::string_view rateText,
                                     std::span<const VoiceOption> offered) {
  return {ParseVoiceSetting(voiceText, offered), ParseRateSetting(rateText)};
}

std::optional<int> ParseRateFactor(std::string_view text) {
  if (!text.empty() && (text.back() == 'x' || text.back() == 'X')) text.remove_suffix(1);
  // Digits, at most one point, at least one digit; no sign, no exponent.
  long long hundredths = 0;
  int fractionDigits = -1;  // -1 until the point
  bool anyDigit = false;
  bool roundUp = false;
  for (const char c : text) {
    // Only the first point starts the fraction; a second one is not a digit and fails.
    if (c == '.' && fractionDigits < 0) {
      fractionDigits = 0;
      continue;
    }
    if (!IsDigit(c)) return std::nullopt;
    anyDigit = true;
    if (fractionDigits < 0) {
      hundredths = hundredths * 10 + (c - '0');
      // Caps the whole number at 1000 before it is scaled to hundredths, which keeps hundredths
      // small; IsValidRatePercent decides the final range.
      if (hundredths > 1000) return std::nullopt;
    } else if (fractionDigits < 2) {
      hundredths = hundredths * 10 + (c - '0');
      ++fractionDigits;
    } else if (fractionDigits == 2) {
      roundUp = c >= '5';
      ++fractionDigits;
    }
  }
  if (!anyDigit) return std::nullopt;
  // Scales to hundredths: "1.5" stops at 15 with one fraction digit and becomes 150, and "2"
  // becomes 200.
  for (int digits = std::max(fractionDigits, 0); digits < 2; ++digits) hundredths *= 10;
  if (roundUp) ++hundredths;
  const int percent = static_cast<int>(hundredths);
  if (!IsValidRatePercent(percent)) return std::nullopt;
  return percent;
}

const VoiceOption* FindVoiceOption(std::span<const VoiceOption> offered,
                                   std::string_view nameOrId) {
  nameOrId = TrimBlanks(nameOrId);
  // The first option whose id or name matches wins, in the order offered.
  for (const VoiceOption& option : offered) {
    if (SameIgnoringAsciiCase(nameOrId, option.id) ||
        SameIgnoringAsciiCase(nameOrId, option.name)) {
      return &option;
    }
  }
  return nullptr;
}

std::optional<ListenerChoices> ChoicesByVoiceName(std::span<const VoiceOption> offered,
                                                  std::string_view nameOrId, int ratePercent) {
  ListenerChoices choices;
  choices.ratePercent = ratePercent;
  // Only an empty name keeps the default voice; a name of blanks alone is trimmed later and then
  // matches only an option with an empty id or name.
  if (nameOrId.empty()) return choices;
  const VoiceOption* voice = FindVoiceOption(offered, nameOrId);
  if (voice == nullptr) return std::nullopt;
  choices.voiceId = voice->id;
  return choices;
}

ListenerChoices ChoicesForVoiceAskedFor(std::span<const VoiceOption> offered,
                                        std::string_view nameOrId, int ratePercent,
                                        std::string_view howToList) {
  const std::optional<ListenerChoices> choices = ChoicesByVoiceName(offered, nameOrId, ratePercent);
  if (!choices) {
    throw UnknownVoiceError("unknown voice \"" + std::string(nameOrId) + "\" (" +
                            std::string(howToList) + " lists them)");
  }
  return *choices;
}

}  // namespace tarnwell
