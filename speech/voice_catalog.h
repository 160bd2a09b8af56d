// Which installed eSpeak NG voices the listener is offered, and under which
// names. Pure: the engine reads the installed voices and hands them in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/listener_choices.h"

namespace tarnwell {

// A voice or a voice variant as eSpeak NG lists it.
struct InstalledVoice {
  std::string identifier;  // path below the voices folder: "gmw/en-US", "!v/f3"
  std::string name;        // "English (America)", "female3"
  std::string language;    // its first language: "en-us"; "variant" for a variant
  int gender = 0;          // 0 unknown, 1 male, 2 female
};

// The English voices, each alone and with each numbered male and female
// variant ("male1" ... "female5"), sorted by voice name, the voice alone first,
// then its male and its female variants in number order. An id is what eSpeak
// NG selects the voice by: the voice file's name in lower case, then "+" and
// the variant file's name ("en-us", "en-us+f3"). A name joins the voice's name
// and the variant's gender and number: "English (America), male",
// "English (Great Britain), female 3". The character voices among the variants
// (robots, whispers, named people) are left out: they are not voices to read a
// novel in, and with them the list would run to hundreds.
std::vector<VoiceOption> EnglishVoiceOptions(const std::vector<InstalledVoice>& voices,
                                             const std::vector<InstalledVoice>& variants);

// A voice option's name as the voice menu groups it.
struct VoiceNameParts {
  std::string family;  // the voice's own name: "English (America, New York City)"
  std::string entry;   // what the family's submenu shows: "male 1"
};

// Splits a name made by EnglishVoiceOptions at its first ", " outside
// parentheses, since a voice's own name may hold one inside them. A name
// without one is a family by itself, shown under its whole name.
VoiceNameParts SplitVoiceName(std::string_view name);

}  // namespace tarnwell
