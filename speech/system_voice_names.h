// The desktop's voices in words, as a listener reads them in the menu and the
// status line: "English (America), Alicia" rather than "en-US" and
// "English (America)+Alicia".
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// A language tag in words: "en" "English", "en-GB" "English (Great
// Britain)", "en-029" "English (Caribbean)"; the tag's other parts follow in
// their own words: "en-GB-x-gbclan" "English (Great Britain), Clan" (a
// private part's leading region is dropped), "en-US-NYC" "English (America),
// NYC". Case does not matter; "_" separates as "-" does. A language we have no
// words for stays as it is; "" and "none" give "".
std::string LanguageInWords(std::string_view tag);

// A voice as the server lists it, in words: its name (a language tag, or
// eSpeak NG's "family/tag", read as one; a variant after "+" follows after a
// comma), led by its language's words when the name does not start with
// them: ("English (America)+Alicia", "en-US") "English (America), Alicia";
// ("kal16", "en") "English, kal16"; ("en-GB-X-GBCLAN", "en-GB-X-GBCLAN")
// "English (Great Britain), Clan".
std::string SystemVoiceNameInWords(std::string_view name, std::string_view language);

}  // namespace tarnwell
