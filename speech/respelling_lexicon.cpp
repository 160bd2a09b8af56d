#include "speech/respelling_lexicon.h"

#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

constexpr RespellingPlace kWords = RespellingPlace::kWords;
constexpr RespellingPlace kWholeEmphasis = RespellingPlace::kWholeEmphasis;

// The respellings eSpeak NG misreads, with its phonemes, and those that a voice
// reading letters would hear as other words; the audit of every respelling row
// (testing/speech/respelling_audit.cpp) says which ones eSpeak NG misreads and
// why. Each reading is eSpeak NG's own reading of the word the row replaces,
// unless the row exists to change the sound (a dialect form, a name): then it
// is the sound the respelling aims at. The written word is the one the row
// replaced. Respellings that are themselves ordinary spellings of the sound
// the row wants ("bough" for a ship's bow, "led" for the metal, "bleeve") are
// not here: undoing them would bring back the misreading the row mends.
//
// A respelling made of everyday words ("give in", "fish line") would also
// catch those words in plain text; the novel's own text holds none of them,
// and a test keeps it so.
// clang-format off
constexpr Respelling kRespellings[] = {
    // "id" is read as the letters I, D: "-ed" after t.
    {"wait id",           "w'eIt#I#d",         "waited",          kWords},
    {"suit id",           "s'u:t#I#d",         "suited",          kWords},
    {"heart id",          "h'A@t#I#d",         "hearted",         kWords},
    {"glad-heart id",     "gl'adh'A@t#I#d",    "glad-hearted",    kWords},  // the phonemes cannot follow a hyphen
    {"best-heart id",     "b'Esth'A@t#I#d",    "best-hearted",    kWords},
    {"conceit id",        "k@ns'i:t#I#d",      "conceited",       kWords},
    {"barefoot id",       "b'e@fUt#I#d",       "barefooted",      kWords},
    {"foot id",           "f'Ut#I#d",          "footed",          kWords},
    {"on ear uh gate id", "Vn'IrI#g,eIt#I#d",  "unirrigated",     kWords},
    // "on" is read "awn", "eszt" with an s too many, "ist" stressed.
    {"on eszt",           "'0nIst",            "honest",          kWords},
    {"on cushioned",      "VNk'US@nd",         "uncushioned",     kWords},
    {"on sat is fide",    "Vns'at#I2sf,aId",   "unsatisfied",     kWords},
    {"guilty eszt",       "g'Ilti;I2st",       "guiltiest",       kWords},
    {"wealthy ist",       "w'ElTi;I2st",       "wealthiest",      kWords},
    {"abbo lishen ist",   ",ab@l'IS@n,Ist",    "abolitionist",    kWords},
    {"lone sum ist",      "l'oUns@mIst",       "lonesomest",      kWords},
    // A syllable too many, or one that changes the word.
    {"toy old",           "t'OIld",            "toiled",          kWords},
    {"owe ing",           "'oUIN",             "owing",           kWords},
    {"wealthy err",       "w'ElTi;3",          "wealthier",       kWords},
    {"toooth",            "t2'u:T",            "tooth",           kWords},
    {"adam and teen",     "'ada#m,aanti:n",    "adamantine",      kWords},
    {"stum ick ache",     "st'Vm@k'eIk",       "stomach-ache",    kWords},
    {"a nother un",       "a#n'VD3r@n",        "another'n",       kWords},
    {"wown dup",          "w,aUnd'Vp",         "wound up",        kWords},
    // Every syllable stressed, or a vowel that changes the word.
    {"cun vaid",          "k@nv'eId",          "conveyed",        kWords},
    {"person ate ing",    "p'3:s@n,eIt#IN",    "personating",     kWords},
    {"sup luh kay shen",  "s,VplI2k'eIS@n",    "supplication",    kWords},
    {"in and day shen",   ",In@nd'eIS@n",      "inundation",      kWords},
    {"law day shens",     "lO:d'eIS@nz",       "laudations",      kWords},
    {"a company ing",     "a#k'Vmp@ni;IN",     "accompanying",    kWords},
    {"o bayed",           "oUb'eId",           "obeyed",          kWords},
    {"hay sund",          "h'eIs@nd",          "hastened",        kWords},
    {"dub lit",           "d'Vbl@t",           "doublet",         kWords},
    {"men it",            "m'InIt",            "minute",          kWords},
    {"men its",           "m'InIts",           "minutes",         kWords},
    {"worse stud",        "w'3:stI#d",         "worsted",         kWords},
    {"tan yard",          "t'anjA@d",          "tanyard",         kWords},
    {"fish line",         "f'ISlaIn",          "fishline",        kWords},
    {"black guarding",    "bl'akgA@dIN",       "blackguarding",   kWords},
    {"tear E",            "t'ari",             "tarry",           kWords},
    {"basz",              "b'as",              "bass",            kWords},
    {"hocking",           "h'O:kIN",           "hawking",         kWords},
    {"air oh",            "'aroU",             "arrow",           kWords},
    {"sperrows",          "sp'aroUz",          "sparrows",        kWords},
    {"ink ee",            "'INki",             "inky",            kWords},
    {"hoo doo",           "h'u:du:",           "hoodoo",          kWords},
    // Dropped g's: "comin'", "Hidin'" in one breath, not "come IN".
    {"cum in",            "k'VmIn",            "comin'",          kWords},
    {"Hide in",           "h'aIdIn",           "Hidin'",          kWords},
    {"Swing in",          "sw'INIn",           "Swingin'",        kWords},
    {"give in",           "g'IvIn",            "givin'",          kWords},
    {"ride in",           "r'aIdIn",           "ridin'",          kWords},
    // Names, as their rows mean them.
    {"Ohba dyer",         ",oUb@d'aI@",        "Obadiah",         kWords},
    {"Pellin jer",        "p'ElIndZ3",         "Pellinger",       kWords},
    {"Tol liver",         "t'0lIv3",           "Tolliver",        kWords},
    {"Tol liver's",       "t'0lIv3z",          "Tolliver's",      kWords},
    {"Sigh lus",          "s'aIl@s",           "Silas",           kWords},
    {"Sharla main",       "S'A@l@m,eIn",       "Charlemagne",     kWords},
    // Emphasised words respelled as other words; only inside their emphasis,
    // as "sod" and "aisle" are words of their own.
    {"on ist",            "'0nIst",            "honest",          kWholeEmphasis},
    {"your self",         "jo@s'Elf",          "yourself",        kWholeEmphasis},
    {"would unt",         "w'Ud@-nt",          "wouldn't",        kWholeEmphasis},
    {"sod",               "s'O:d",             "sawed",           kWholeEmphasis},
    {"aisle",             "'aIl",              "I'll",            kWholeEmphasis},
    // eSpeak NG reads these as the rows mean them; a voice that reads letters
    // hears other words, or a name misspelt.
    {"tarri",             "",                  "tarry",           kWords},
    {"Proo it",           "",                  "Pruitt",          kWords},
    {"ide",               "",                  "eyed",            kWords},
    {"upps",              "",                  "ups",             kWords},
    {"gunnle",            "",                  "gunwale",         kWords},
    {"Hollus",            "",                  "Hollis",          kWords},
    {"Loomus",            "",                  "Loomis",          kWords},
    {"Harroe",            "",                  "Harrow",          kWords},
    {"narroe",            "",                  "narrow",          kWords},
    {"ide",               "",                  "I'd",             kWholeEmphasis},
    {"thats",             "",                  "that's",          kWholeEmphasis},
    {"hearts",            "",                  "heart's",         kWholeEmphasis},
};
// clang-format on

// "'s" and no more letters: a written word takes it as the respelling did.
bool IsPossessiveEnding(std::string_view rest, char after) {
  if (!rest.starts_with("'s")) return false;
  return !IsWordCharacter(rest.size() > 2 ? rest[2] : after);
}

std::string_view ReadingOf(const Respelling& entry, RespellingReading reading) {
  return reading == RespellingReading::kPhonemes ? entry.phonemes : entry.written;
}

}  // namespace

std::span<const Respelling> RespellingLexicon() {
  return kRespellings;
}

std::vector<RespellingMatch> FindRespellings(std::string_view text, char before, char after,
                                             RespellingReading reading) {
  std::vector<RespellingMatch> matches;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char previous = pos == 0 ? before : text[pos - 1];
    const Respelling* best = nullptr;
    if (!IsWordCharacter(previous)) {
      for (const Respelling& entry : kRespellings) {
        if (entry.place != RespellingPlace::kWords || ReadingOf(entry, reading).empty() ||
            !text.substr(pos).starts_with(entry.text)) {
          continue;
        }
        const std::size_t end = pos + entry.text.size();
        const char next = end < text.size() ? text[end] : after;
        if (IsWordCharacter(next) && !(reading == RespellingReading::kWritten &&
                                       IsPossessiveEnding(text.substr(end), after))) {
          continue;
        }
        if (best == nullptr || entry.text.size() > best->text.size()) best = &entry;
      }
    }
    if (best == nullptr) {
      ++pos;
      continue;
    }
    matches.push_back({pos, best->text.size(), ReadingOf(*best, reading)});
    pos += best->text.size();
  }
  return matches;
}

std::optional<std::string_view> EmphasisedRespelling(std::string_view text,
                                                     RespellingReading reading) {
  for (const Respelling& entry : kRespellings) {
    if (entry.place == RespellingPlace::kWholeEmphasis && entry.text == text &&
        !ReadingOf(entry, reading).empty()) {
      return ReadingOf(entry, reading);
    }
  }
  return std::nullopt;
}

}  // namespace tarnwell
