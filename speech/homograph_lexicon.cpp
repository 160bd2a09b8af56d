/*
 * Looks up the phonemes of a written homograph in each reading: a fixed table pairs each
 * lower-case word with a noun string and a verb string, ParsePartOfSpeech gives the part that
 * picks the column, and HomographWords lists the table's words in table order.
 */
#include "speech/homograph_lexicon.h"

#include <array>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

struct Homograph {
  std::string_view word;  // lower case
  std::string_view noun;  // eSpeak NG phonemes: ' stresses the next syllable, , lightly
  std::string_view verb;
};

// Stress moves to the second syllable for most verbs; a few change a vowel.
constexpr std::array<Homograph, 21> kHomographs = {{
    {"conduct", "k'0ndVkt", "k@nd'Vkt"},
    {"content", "k'0ntEnt", "k@nt'Ent"},
    {"contract", "k'0ntrakt", "k@ntr'akt"},
    {"desert", "d'Ez3t", "dIz'3:t"},
    {"dove", "d'Vv", "d'oUv"},
    {"duplicate", "d'u:plIk@t", "d'u:plIk,eIt"},
    {"estimate", "'EstIm@t", "'EstIm,eIt"},
    {"lead", "l'Ed", "l'i:d"},
    {"object", "'0bdZEkt", "@bdZ'Ekt"},
    {"objects", "'0bdZEkts", "@bdZ'Ekts"},
    {"perfect", "p'3:fIkt", "p3f'Ekt"},
    {"permit", "p'3:mIt", "p3m'It"},
    {"present", "pr'Ez@nt", "prIz'Ent"},
    {"produce", "pr'0du:s", "pr@d'u:s"},
    {"project", "pr'0dZEkt", "pr@dZ'Ekt"},
    {"record", "r'Ek3d", "rIk'o@d"},
    {"refuse", "r'Efju:s", "rIfj'u:z"},
    {"tear", "t'i@3", "t'e@"},
    {"use", "j'u:s", "j'u:z"},
    {"wind", "w'Ind", "w'aInd"},
    {"winds", "w'Indz", "w'aIndz"},
}};

}  // namespace

std::optional<PartOfSpeech> ParsePartOfSpeech(std::string_view part) {
  // Case matters here: "Noun" or "VERB" gives nullopt.
  if (part == "noun") return PartOfSpeech::kNoun;
  if (part == "verb") return PartOfSpeech::kVerb;
  return std::nullopt;
}

std::optional<std::string_view> HomographPhonemes(std::string_view word, PartOfSpeech part) {
  // A linear scan of the 21 entries in which the first case-blind match wins; any part but kNoun
  // takes the verb column, so "LEAD" as kVerb gives "l'i:d".
  for (const Homograph& entry : kHomographs) {
    if (EqualsIgnoringAsciiCase(word, entry.word)) {
      return part == PartOfSpeech::kNoun ? entry.noun : entry.verb;
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> HomographWords() {
  std::vector<std::string_view> words;
  // The views point into string literals in a constant table, so they stay valid for the program's
  // life.
  for (const Homograph& entry : kHomographs) words.push_back(entry.word);
  return words;
}

}  // namespace tarnwell
