#include "speech/phoneme_alphabets.h"

#include <algorithm>
#include <vector>

#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

enum class Context {
  kAny,
  // A vowel with an r after it is r-coloured only where no vowel follows the
  // r: "ɛɹ" is the vowel of "square" in "scarce" but not in "very".
  kNoVowelAfter,
  // "i" is the short vowel of "happy" at a word's end or before a vowel, and
  // the long one of "fleece" elsewhere (American dictionaries write /sit/).
  kHappyOrFleece,
};

struct IpaSound {
  std::u32string_view ipa;
  std::string_view espeak;
  Context context = Context::kAny;
};

// eSpeak NG 1.51's English names, as its en-us and en voices both know them.
// clang-format off
constexpr IpaSound kIpaSounds[] = {
    // Affricates, tied or not.
    {U"tʃ", "tS"}, {U"t͡ʃ", "tS"}, {U"t͜ʃ", "tS"}, {U"ʧ", "tS"},
    {U"dʒ", "dZ"}, {U"d͡ʒ", "dZ"}, {U"d͜ʒ", "dZ"}, {U"ʤ", "dZ"},
    // Consonants.
    {U"p", "p"}, {U"b", "b"}, {U"t", "t"}, {U"d", "d"}, {U"k", "k"}, {U"g", "g"}, {U"ɡ", "g"},
    {U"f", "f"}, {U"v", "v"}, {U"θ", "T"}, {U"ð", "D"}, {U"s", "s"}, {U"z", "z"},
    {U"ʃ", "S"}, {U"ʒ", "Z"}, {U"h", "h"}, {U"ɦ", "h"}, {U"ç", "h"}, {U"x", "x"},
    {U"m", "m"}, {U"n", "n"}, {U"ŋ", "N"}, {U"l", "l"}, {U"ɫ", "l"},
    {U"ɹ", "r"}, {U"r", "r"}, {U"ɻ", "r"}, {U"w", "w"}, {U"ʍ", "w"}, {U"j", "j"},
    {U"ʔ", "?"}, {U"ɾ", "t#"},
    // Syllabic consonants.
    {U"n̩", "n-"}, {U"n̍", "n-"}, {U"m̩", "m-"}, {U"m̍", "m-"},
    {U"l̩", "@L"}, {U"l̍", "@L"}, {U"ɫ̩", "@L"}, {U"ɹ̩", "3"},
    // Vowels.
    {U"iː", "i:"}, {U"i", "i", Context::kHappyOrFleece}, {U"ɪː", "i:"}, {U"ɪ", "I"},
    {U"ɨ", "I2"}, {U"ᵻ", "I2"},
    {U"e", "E"}, {U"ɛ", "E"}, {U"æ", "a"}, {U"a", "a"}, {U"ɐ", "a#"}, {U"ʌ", "V"},
    {U"ɑː", "A:"}, {U"ɑ", "A:"}, {U"ɒ", "0"}, {U"ɒː", "O:"}, {U"ɔː", "O:"}, {U"ɔ", "O:"},
    {U"oː", "O:"}, {U"o", "oU"}, {U"ʊ", "U"}, {U"uː", "u:"}, {U"u", "u:"},
    {U"ʉː", "u:"}, {U"ʉ", "u:"},
    {U"ɜː", "3:"}, {U"ɜ", "3:"}, {U"ɝː", "3:"}, {U"ɝ", "3:"}, {U"ɜ˞", "3:"},
    {U"ə", "@"}, {U"ɵ", "@"}, {U"ɚ", "3"}, {U"ə˞", "3"},
    // Diphthongs and triphthongs.
    {U"eɪ", "eI"}, {U"ɛɪ", "eI"}, {U"aɪ", "aI"}, {U"ɑɪ", "aI"}, {U"ʌɪ", "aI"},
    {U"ɔɪ", "OI"}, {U"oɪ", "OI"}, {U"aʊ", "aU"}, {U"æʊ", "aU"}, {U"ɑʊ", "aU"},
    {U"oʊ", "oU"}, {U"əʊ", "oU"}, {U"ɵʊ", "oU"}, {U"əʉ", "oU"},
    {U"ɪə", "i@"}, {U"iə", "i@"}, {U"eə", "e@"}, {U"ɛə", "e@"}, {U"ɛː", "e@"}, {U"ʊə", "U@"},
    {U"aɪə", "aI@"}, {U"aʊə", "aU@"},
    // R-coloured vowels, written with the hook...
    {U"ɪɚ", "i@3"}, {U"iɚ", "i@3"}, {U"ɛɚ", "e@"}, {U"eɚ", "e@"}, {U"ʊɚ", "U@"},
    {U"aɪɚ", "aI3"},
    // ... or with an r that no vowel follows.
    {U"ɪɹ", "i@3", Context::kNoVowelAfter}, {U"ɪr", "i@3", Context::kNoVowelAfter},
    {U"iɹ", "i@3", Context::kNoVowelAfter}, {U"ir", "i@3", Context::kNoVowelAfter},
    {U"ɪəɹ", "i@3", Context::kNoVowelAfter}, {U"ɪər", "i@3", Context::kNoVowelAfter},
    {U"ɛɹ", "e@", Context::kNoVowelAfter}, {U"ɛr", "e@", Context::kNoVowelAfter},
    {U"eɹ", "e@", Context::kNoVowelAfter}, {U"er", "e@", Context::kNoVowelAfter},
    {U"ɛəɹ", "e@", Context::kNoVowelAfter}, {U"ɛər", "e@", Context::kNoVowelAfter},
    {U"eəɹ", "e@", Context::kNoVowelAfter}, {U"eər", "e@", Context::kNoVowelAfter},
    {U"ʊɹ", "U@", Context::kNoVowelAfter}, {U"ʊr", "U@", Context::kNoVowelAfter},
    {U"ʊəɹ", "U@", Context::kNoVowelAfter}, {U"ʊər", "U@", Context::kNoVowelAfter},
    {U"ɑɹ", "A@", Context::kNoVowelAfter}, {U"ɑr", "A@", Context::kNoVowelAfter},
    {U"ɑːɹ", "A@", Context::kNoVowelAfter}, {U"ɑːr", "A@", Context::kNoVowelAfter},
    {U"ɔɹ", "O@", Context::kNoVowelAfter}, {U"ɔr", "O@", Context::kNoVowelAfter},
    {U"ɔːɹ", "O@", Context::kNoVowelAfter}, {U"ɔːr", "O@", Context::kNoVowelAfter},
    {U"oɹ", "o@", Context::kNoVowelAfter}, {U"or", "o@", Context::kNoVowelAfter},
    {U"oːɹ", "o@", Context::kNoVowelAfter}, {U"oːr", "o@", Context::kNoVowelAfter},
    {U"oʊɹ", "o@", Context::kNoVowelAfter}, {U"oʊr", "o@", Context::kNoVowelAfter},
    {U"aɪɹ", "aI3", Context::kNoVowelAfter}, {U"aɪr", "aI3", Context::kNoVowelAfter},
    {U"aɪəɹ", "aI3", Context::kNoVowelAfter}, {U"aɪər", "aI3", Context::kNoVowelAfter},
    {U"aʊɹ", "aU|3", Context::kNoVowelAfter}, {U"aʊr", "aU|3", Context::kNoVowelAfter},
    {U"aʊəɹ", "aU|3", Context::kNoVowelAfter}, {U"aʊər", "aU|3", Context::kNoVowelAfter},
    {U"ɜɹ", "3:", Context::kNoVowelAfter}, {U"ɜr", "3:", Context::kNoVowelAfter},
    {U"ɜːɹ", "3:", Context::kNoVowelAfter}, {U"ɜːr", "3:", Context::kNoVowelAfter},
    {U"ɝɹ", "3:", Context::kNoVowelAfter},
    {U"əɹ", "3", Context::kNoVowelAfter}, {U"ər", "3", Context::kNoVowelAfter},
};
// clang-format on

// Marks of syllables and of narrow transcription that English does not tell
// apart: passed over.
constexpr std::u32string_view kPassedOver =
    U".\u203F\u02D1\u02B0\u02B7\u031A\u0325\u030A\u032F\u0361\u035C\u0329\u030D\u02D0";

constexpr std::u32string_view kVowelSymbols = U"iɪɨᵻeɛæaɐʌɑɒɔoʊuʉɜɝəɵɚ";

bool IsPassedOver(char32_t c) {
  return kPassedOver.find(c) != kPassedOver.npos;
}
bool IsStress(char32_t c) {
  return c == U'ˈ' || c == U'ˌ' || c == U'\'';
}
bool IsWordBreak(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

// The first sound after `pos`, marks and stress passed over: a vowel, or not
// (a consonant, a word break, the end).
bool VowelFollows(std::u32string_view ipa, std::size_t pos) {
  while (pos < ipa.size() && (IsPassedOver(ipa[pos]) || IsStress(ipa[pos]))) ++pos;
  return pos < ipa.size() && kVowelSymbols.find(ipa[pos]) != kVowelSymbols.npos;
}
bool WordEndsAt(std::u32string_view ipa, std::size_t pos) {
  while (pos < ipa.size() && (IsPassedOver(ipa[pos]) || IsStress(ipa[pos]))) ++pos;
  return pos == ipa.size() || IsWordBreak(ipa[pos]);
}

// The sound of the table that starts at `pos`, the longest that fits its
// context; its length in `length`.
const IpaSound* SoundAt(std::u32string_view ipa, std::size_t pos, std::size_t& length) {
  const IpaSound* best = nullptr;
  for (const IpaSound& sound : kIpaSounds) {
    if (ipa.substr(pos, sound.ipa.size()) != sound.ipa) continue;
    if (best != nullptr && sound.ipa.size() <= best->ipa.size()) continue;
    if (sound.context == Context::kNoVowelAfter && VowelFollows(ipa, pos + sound.ipa.size())) {
      continue;
    }
    best = &sound;
  }
  if (best != nullptr) length = best->ipa.size();
  return best;
}

std::optional<std::u32string> DecodeAll(std::string_view utf8) {
  std::u32string decoded;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    decoded.push_back(*c);
  }
  return decoded;
}

std::optional<std::string> EspeakPhonemesForIpa(std::u32string_view ipa) {
  std::string out;
  bool lastWasName = false;  // a name ends `out`: the next one needs a "|"
  bool wordHasSound = false;
  bool wordHasStress = false;
  std::size_t wordStart = 0;
  bool anySound = false;
  // A word written without stress (as dictionaries write words of one
  // syllable) is stressed on its first syllable; eSpeak NG would leave it
  // unstressed, as it does "the".
  const auto endWord = [&] {
    if (wordHasSound && !wordHasStress) out.insert(wordStart, 1, '\'');
  };
  std::size_t pos = 0;
  while (pos < ipa.size()) {
    const char32_t c = ipa[pos];
    if (IsWordBreak(c)) {
      endWord();
      if (!wordHasSound) out.resize(wordStart);  // stress marks of no word
      if (wordHasSound) out += ' ';
      wordHasSound = false;
      wordHasStress = false;
      wordStart = out.size();
      lastWasName = false;
      ++pos;
      continue;
    }
    if (IsStress(c)) {
      wordHasStress = true;
      out += c == U'ˌ' ? ',' : '\'';
      lastWasName = false;
      ++pos;
      continue;
    }
    if (IsPassedOver(c)) {
      ++pos;
      continue;
    }
    std::size_t length = 0;
    const IpaSound* sound = SoundAt(ipa, pos, length);
    if (sound == nullptr) return std::nullopt;
    std::string_view name = sound->espeak;
    if (sound->context == Context::kHappyOrFleece && !WordEndsAt(ipa, pos + length) &&
        !VowelFollows(ipa, pos + length)) {
      name = "i:";
    }
    if (lastWasName) out += '|';
    out += name;
    lastWasName = true;
    wordHasSound = true;
    anySound = true;
    pos += length;
  }
  if (!anySound) return std::nullopt;
  endWord();
  while (!out.empty() && (out.back() == ' ' || out.back() == '\'' || out.back() == ',')) {
    out.pop_back();
  }
  return out;
}

struct XSampaSymbol {
  std::string_view xSampa;
  std::u32string_view ipa;
};

// clang-format off
constexpr XSampaSymbol kXSampaSymbols[] = {
    // Vowels.
    {"i", U"i"}, {"I", U"ɪ"}, {"I\\", U"ᵻ"}, {"1", U"ɨ"}, {"e", U"e"}, {"E", U"ɛ"},
    {"{", U"æ"}, {"a", U"a"}, {"6", U"ɐ"}, {"V", U"ʌ"}, {"A", U"ɑ"}, {"Q", U"ɒ"},
    {"O", U"ɔ"}, {"o", U"o"}, {"U", U"ʊ"}, {"u", U"u"}, {"}", U"ʉ"}, {"3", U"ɜ"},
    {"3`", U"ɝ"}, {"@", U"ə"}, {"@`", U"ɚ"}, {"8", U"ɵ"},
    // Consonants.
    {"p", U"p"}, {"b", U"b"}, {"t", U"t"}, {"d", U"d"}, {"k", U"k"}, {"g", U"ɡ"},
    {"f", U"f"}, {"v", U"v"}, {"T", U"θ"}, {"D", U"ð"}, {"s", U"s"}, {"z", U"z"},
    {"S", U"ʃ"}, {"Z", U"ʒ"}, {"h", U"h"}, {"h\\", U"ɦ"}, {"C", U"ç"}, {"x", U"x"},
    {"m", U"m"}, {"n", U"n"}, {"N", U"ŋ"}, {"l", U"l"}, {"5", U"ɫ"},
    {"r", U"r"}, {"r\\", U"ɹ"}, {"r\\`", U"ɻ"}, {"w", U"w"}, {"W", U"ʍ"}, {"j", U"j"},
    {"?", U"ʔ"}, {"4", U"ɾ"},
    // Stress, length, syllables, ties and diacritics.
    {"\"", U"ˈ"}, {"%", U"ˌ"}, {":", U"ː"}, {":\\", U"ˑ"}, {".", U"."}, {"-", U"."},
    {"=", U"\u0329"}, {"_=", U"\u0329"}, {"`", U"˞"}, {"_", U"\u0361"},
    {"_h", U"ʰ"}, {"_w", U"ʷ"}, {"_0", U"\u0325"}, {"_}", U"\u031A"}, {"_^", U"\u032F"},
    {" ", U" "},
};
// clang-format on

}  // namespace

std::optional<PhonemeAlphabet> PhonemeAlphabetNamed(std::string_view name) {
  const auto equalsIgnoringCase = [&](std::string_view expected) {
    return std::equal(name.begin(), name.end(), expected.begin(), expected.end(),
                      [](char a, char b) {
                        const auto lower = [](char c) {
                          return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                        };
                        return lower(a) == lower(b);
                      });
  };
  if (equalsIgnoringCase("ipa")) return PhonemeAlphabet::kIpa;
  if (equalsIgnoringCase("x-sampa")) return PhonemeAlphabet::kXSampa;
  return std::nullopt;
}

std::optional<std::u32string> XSampaToIpa(std::string_view xSampa) {
  std::u32string ipa;
  std::size_t pos = 0;
  while (pos < xSampa.size()) {
    const XSampaSymbol* best = nullptr;
    for (const XSampaSymbol& symbol : kXSampaSymbols) {
      if (xSampa.substr(pos).starts_with(symbol.xSampa) &&
          (best == nullptr || symbol.xSampa.size() > best->xSampa.size())) {
        best = &symbol;
      }
    }
    if (best == nullptr) return std::nullopt;
    ipa += best->ipa;
    pos += best->xSampa.size();
  }
  return ipa;
}

std::optional<std::string> EspeakPhonemes(std::string_view phonemes, PhonemeAlphabet alphabet) {
  std::optional<std::u32string> ipa;
  if (alphabet == PhonemeAlphabet::kXSampa) {
    ipa = XSampaToIpa(phonemes);
  } else {
    ipa = DecodeAll(phonemes);
    // A colon is often typed for the length mark.
    if (ipa) std::replace(ipa->begin(), ipa->end(), U':', U'ː');
  }
  if (!ipa) return std::nullopt;
  return EspeakPhonemesForIpa(*ipa);
}

}  // namespace tarnwell
