/*
 * Builds the English voice menu from the engine's voice and variant lists, and splits the names it
 * makes back into menu parts. EnglishVoiceOptions keeps only the variants named as a gender word
 * plus digits and sorts them. It then takes the English voices in name order and emits each voice
 * followed by every kept variant, so V English voices and N such variants give V × (N + 1)
 * options. SplitVoiceName undoes the naming by cutting at the ", " that EnglishVoiceOptions
 * inserts.
 */
#include "speech/voice_catalog.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

// "male3" or "female3" as gender word and number; nullopt for any other name.
struct NumberedVariant {
  std::string_view gender;
  int number = 0;
  std::string file;
};

std::string_view FileName(std::string_view identifier) {
  const std::size_t slash = identifier.find_last_of('/');
  return slash == std::string_view::npos ? identifier : identifier.substr(slash + 1);
}

// Tries "female" before "male". At least one character must follow the gender word, and only
// digits may follow it. The check runs before each digit is added, so "male123" gives 123, while
// "male1234" meets 123 > 99 and yields nullopt.
std::optional<NumberedVariant> AsNumberedVariant(const InstalledVoice& variant) {
  const std::string_view name = variant.name;
  for (const std::string_view gender : {std::string_view("female"), std::string_view("male")}) {
    if (!name.starts_with(gender) || name.size() == gender.size()) continue;
    int number = 0;
    for (const char c : name.substr(gender.size())) {
      if (c < '0' || c > '9' || number > 99) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return NumberedVariant{gender, number, std::string(FileName(variant.identifier))};
  }
  return std::nullopt;
}

bool IsEnglish(std::string_view language) {
  // Case-sensitive: "en" and "en-us" pass, while "eng" and "EN-us" do not.
  return language == "en" || language.starts_with("en-");
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

std::string_view GenderWord(int gender) {
  if (gender == 1) return "male";
  if (gender == 2) return "female";
  return {};
}

}  // namespace

std::vector<VoiceOption> EnglishVoiceOptions(const std::vector<InstalledVoice>& voices,
                                             const std::vector<InstalledVoice>& variants) {
  std::vector<NumberedVariant> numbered;
  for (const InstalledVoice& variant : variants) {
    if (auto parsed = AsNumberedVariant(variant)) numbered.push_back(std::move(*parsed));
  }
  // Male before female, each in number order.
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
    if (a.gender != b.gender) return a.gender == "male";
    return a.number < b.number;
  });

  std::vector<const InstalledVoice*> english;
  for (const InstalledVoice& voice : voices) {
    if (IsEnglish(voice.language)) english.push_back(&voice);
  }
  // A stable sort, so voices with equal names keep the order the engine listed them in.
  std::stable_sort(english.begin(), english.end(),
                   [](const auto* a, const auto* b) { return a->name < b->name; });

  std::vector<VoiceOption> options;
  for (const InstalledVoice* voice : english) {
    // "gmw/en-US" becomes "en-us". The variant's file name below is appended without lowering, as
    // in "en-us+f3".
    const std::string id = LowerCase(FileName(voice->identifier));
    const std::string_view gender = GenderWord(voice->gender);
    options.push_back(
        {id, gender.empty() ? voice->name : voice->name + ", " + std::string(gender)});
    for (const NumberedVariant& variant : numbered) {
      options.push_back({id + "+" + variant.file, voice->name + ", " + std::string(variant.gender) +
                                                      " " + std::to_string(variant.number)});
    }
  }
  return options;
}

VoiceNameParts SplitVoiceName(std::string_view name) {
  int depth = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '(') ++depth;
    if (name[i] == ')' && depth > 0) --depth;
    // Only a ", " at parenthesis depth zero splits the name. "English (America, New York City),
    // male 1" gives family "English (America, New York City)" and entry "male 1". The loop stops
    // one short of the end because it reads name[i + 1].
    if (depth == 0 && name[i] == ',' && name[i + 1] == ' ') {
      return {std::string(name.substr(0, i)), std::string(name.substr(i + 2))};
    }
  }
  return {std::string(name), std::string(name)};
}

}  // namespace tarnwell
