// Words written alike but spoken differently as noun and as verb, with the
// eSpeak NG phonemes of each reading.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tarnwell {

enum class PartOfSpeech { kNoun, kVerb };

// "noun" or "verb" (lower case) to the part; nullopt for anything else.
std::optional<PartOfSpeech> ParsePartOfSpeech(std::string_view part);

// The eSpeak NG phoneme string (its ASCII phoneme names, as for American
// English) of `word` read as `part`, or nullopt when the word is not in the
// lexicon. The word is matched without regard to ASCII case.
std::optional<std::string_view> HomographPhonemes(std::string_view word, PartOfSpeech part);

// Every word of the lexicon, lower case, in alphabetical order.
std::vector<std::string_view> HomographWords();

}  // namespace tarnwell
