// What the listener chooses for the voice: its speed and which voice speaks.
// Pure values and parsing; the engine applies them.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnwell {

// Speed in percent of the voice's normal rate: 0.5x to 3x, in steps of 1 %.
inline constexpr int kMinRatePercent = 50;
inline constexpr int kMaxRatePercent = 300;
inline constexpr int kNormalRatePercent = 100;

// One voice the listener can pick: a stable id to save in the settings and a
// readable name for menus, such as "English (America), female 3".
struct VoiceOption {
  std::string id;
  std::string name;

  friend bool operator==(const VoiceOption&, const VoiceOption&) = default;
};

struct ListenerChoices {
  // The id of the chosen voice; empty keeps the reader's own voice mapping.
  std::string voiceId;
  int ratePercent = kNormalRatePercent;

  friend bool operator==(const ListenerChoices&, const ListenerChoices&) = default;
};

// True for a rate the engines accept.
constexpr bool IsValidRatePercent(int percent) {
  return percent >= kMinRatePercent && percent <= kMaxRatePercent;
}

// The saved rate setting as written in the settings file: decimal digits
// with an optional sign and blanks around them. Anything else, or a value
// outside 50..300, gives kNormalRatePercent. Never fails.
int ParseRateSetting(std::string_view text);

// The saved voice setting: the id of one of `offered` (blanks around it and
// ASCII case ignored), returned as the engine spells it. Empty text, or an id
// that is not offered (a hand-edited or since uninstalled voice), gives the
// empty id: the reader's own mapping. Never fails.
std::string ParseVoiceSetting(std::string_view text, std::span<const VoiceOption> offered);

// Both settings at once, each falling back as above.
ListenerChoices ParseListenerChoices(std::string_view voiceText, std::string_view rateText,
                                     std::span<const VoiceOption> offered);

// A speed written as a multiple of the normal rate, as on the command line:
// "2", "1.5", "0.75x". Returns the rate in percent, rounded to the nearest
// percent, or nullopt when the text is not such a number or lies outside
// 0.5..3.
std::optional<int> ParseRateFactor(std::string_view text);

// A voice asked for by id or readable name that the engine does not offer: a
// mistake on a command line.
class UnknownVoiceError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// The choices for a voice given by id or readable name ("" for the reader's
// own mapping) at `ratePercent`, or nullopt when no offered voice has that id
// or name.
std::optional<ListenerChoices> ChoicesByVoiceName(std::span<const VoiceOption> offered,
                                                  std::string_view nameOrId, int ratePercent);

// The same for a voice asked for on a command line: throws
// UnknownVoiceError("unknown voice \"<nameOrId>\" (<howToList> lists them)"),
// where `howToList` is the program's own way to list its voices
// ("tarnwell-pipeline --voices").
ListenerChoices ChoicesForVoiceAskedFor(std::span<const VoiceOption> offered,
                                        std::string_view nameOrId, int ratePercent,
                                        std::string_view howToList);

// The offered voice whose id or readable name is `nameOrId` (ASCII case
// ignored), or nullptr.
const VoiceOption* FindVoiceOption(std::span<const VoiceOption> offered, std::string_view nameOrId);

}  // namespace tarnwell
