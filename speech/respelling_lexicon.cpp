#include "respelling_lexicon.h"

namespace tarnwell {
namespace {

constexpr RespellingPlace kWords = RespellingPlace::kWords;
constexpr RespellingPlace kWholeEmphasis = RespellingPlace::kWholeEmphasis;

// Only the respellings eSpeak NG misreads are here; the audit of every
// respelling row (speech/tests/respelling_audit.cpp) says which ones and why.
// Each reading is eSpeak NG's own reading of the word the row replaces, unless
// the row exists to change the sound (a dialect form, a name): then it is the
// sound the respelling aims at.
//
// A respelling made of everyday words ("give in", "fish line") would also
// catch those words in plain text; the novel's own text holds none of them,
// and a test keeps it so.
// clang-format off
constexpr Respelling kRespellings[] = {
    // "id" is read as the letters I, D: "-ed" after t.
    {"wait id",           "w'eIt#I#d",         kWords},
    {"suit id",           "s'u:t#I#d",         kWords},
    {"heart id",          "h'A@t#I#d",         kWords},
    {"glad-heart id",     "gl'adh'A@t#I#d",    kWords},  // the phonemes cannot follow a hyphen
    {"best-heart id",     "b'Esth'A@t#I#d",    kWords},
    {"conceit id",        "k@ns'i:t#I#d",      kWords},
    {"barefoot id",       "b'e@fUt#I#d",       kWords},
    {"foot id",           "f'Ut#I#d",          kWords},
    {"on ear uh gate id", "Vn'IrI#g,eIt#I#d",  kWords},
    // "on" is read "awn", "eszt" with an s too many, "ist" stressed.
    {"on eszt",           "'0nIst",            kWords},
    {"on cushioned",      "VNk'US@nd",         kWords},
    {"on sat is fide",    "Vns'at#I2sf,aId",   kWords},
    {"guilty eszt",       "g'Ilti;I2st",       kWords},
    {"wealthy ist",       "w'ElTi;I2st",       kWords},
    {"abbo lishen ist",   ",ab@l'IS@n,Ist",    kWords},
    {"lone sum ist",      "l'oUns@mIst",       kWords},
    // A syllable too many, or one that changes the word.
    {"toy old",           "t'OIld",            kWords},
    {"owe ing",           "'oUIN",             kWords},
    {"wealthy err",       "w'ElTi;3",          kWords},
    {"toooth",            "t2'u:T",            kWords},
    {"adam and teen",     "'ada#m,aanti:n",    kWords},
    {"stum ick ache",     "st'Vm@k'eIk",       kWords},
    {"a nother un",       "a#n'VD3r@n",        kWords},
    {"wown dup",          "w,aUnd'Vp",         kWords},
    // Every syllable stressed, or a vowel that changes the word.
    {"cun vaid",          "k@nv'eId",          kWords},
    {"person ate ing",    "p'3:s@n,eIt#IN",    kWords},
    {"sup luh kay shen",  "s,VplI2k'eIS@n",    kWords},
    {"in and day shen",   ",In@nd'eIS@n",      kWords},
    {"law day shens",     "lO:d'eIS@nz",       kWords},
    {"a company ing",     "a#k'Vmp@ni;IN",     kWords},
    {"o bayed",           "oUb'eId",           kWords},
    {"hay sund",          "h'eIs@nd",          kWords},
    {"dub lit",           "d'Vbl@t",           kWords},
    {"men it",            "m'InIt",            kWords},
    {"men its",           "m'InIts",           kWords},
    {"worse stud",        "w'3:stI#d",         kWords},
    {"tan yard",          "t'anjA@d",          kWords},
    {"fish line",         "f'ISlaIn",          kWords},
    {"black guarding",    "bl'akgA@dIN",       kWords},
    {"tear E",            "t'ari",             kWords},
    {"basz",              "b'as",              kWords},
    {"hocking",           "h'O:kIN",           kWords},
    {"air oh",            "'aroU",             kWords},
    {"sperrows",          "sp'aroUz",          kWords},
    {"ink ee",            "'INki",             kWords},
    {"hoo doo",           "h'u:du:",           kWords},
    // Dropped g's: "comin'", "Hidin'" in one breath, not "come IN".
    {"cum in",            "k'VmIn",            kWords},
    {"Hide in",           "h'aIdIn",           kWords},
    {"Swing in",          "sw'INIn",           kWords},
    {"give in",           "g'IvIn",            kWords},
    {"ride in",           "r'aIdIn",           kWords},
    // Names, as their rows mean them.
    {"Ohba dyer",         ",oUb@d'aI@",        kWords},
    {"Pellin jer",        "p'ElIndZ3",         kWords},
    {"Tol liver",         "t'0lIv3",           kWords},
    {"Tol liver's",       "t'0lIv3z",          kWords},
    {"Sigh lus",          "s'aIl@s",           kWords},
    {"Sharla main",       "S'A@l@m,eIn",       kWords},
    // Emphasised words respelled as other words; only inside their emphasis,
    // as "sod" and "aisle" are words of their own.
    {"on ist",            "'0nIst",            kWholeEmphasis},
    {"your self",         "jo@s'Elf",          kWholeEmphasis},
    {"would unt",         "w'Ud@-nt",          kWholeEmphasis},
    {"sod",               "s'O:d",             kWholeEmphasis},
    {"aisle",             "'aIl",              kWholeEmphasis},
};
// clang-format on

bool IsWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
  if ((byte >= '0' && byte <= '9') || byte == '\'') return true;
  // Code page 1252 letters: the accented range and the few letters below it.
  return byte >= 0xC0 || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A ||
         byte == 0x9C || byte == 0x9E || byte == 0x9F;
}

}  // namespace

std::span<const Respelling> RespellingLexicon() {
  return kRespellings;
}

std::vector<RespellingMatch> FindRespellings(std::string_view text, char before, char after) {
  std::vector<RespellingMatch> matches;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char previous = pos == 0 ? before : text[pos - 1];
    const Respelling* best = nullptr;
    if (!IsWordCharacter(previous)) {
      for (const Respelling& entry : kRespellings) {
        if (entry.place != RespellingPlace::kWords || !text.substr(pos).starts_with(entry.text)) {
          continue;
        }
        const std::size_t end = pos + entry.text.size();
        const char next = end < text.size() ? text[end] : after;
        if (IsWordCharacter(next)) continue;
        if (best == nullptr || entry.text.size() > best->text.size()) best = &entry;
      }
    }
    if (best == nullptr) {
      ++pos;
      continue;
    }
    matches.push_back({pos, best->text.size(), best->phonemes});
    pos += best->text.size();
  }
  return matches;
}

std::optional<std::string_view> EmphasisedRespelling(std::string_view text) {
  for (const Respelling& entry : kRespellings) {
    if (entry.place == RespellingPlace::kWholeEmphasis && entry.text == text) return entry.phonemes;
  }
  return std::nullopt;
}

}  // namespace tarnwell
