/*
 * Checks EspeakPhonemes, which turns a UTF-8 transcription in IPA or X-SAMPA into eSpeak NG
 * phoneme names, or gives nullopt so the word is read as written. One table of cases drives two
 * tests. A parameterized test compares each result exactly, and a loop over the same table checks
 * that every accepted result uses only a fixed set of characters. PhonemeAlphabetNamed, which maps
 * an alphabet's name to the enum, is checked on its own.
 */
#include "speech/phoneme_alphabets.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tarnwell {
namespace {

// One conversion: the input bytes, the alphabet they are read in, and the exact eSpeak NG string
// expected. name also becomes the gtest case name, so it must be unique and made only of letters,
// digits and underscores.
struct ConversionCase {
  const char* name;
  std::string phonemes;  // UTF-8
  PhonemeAlphabet alphabet;
  std::optional<std::string> espeak;  // nullopt: the word is read as written
};

// gtest finds this by argument lookup and prints a failing case by its name instead of dumping the
// struct's bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.name;
}

// Short aliases keep each table row on one line.
constexpr PhonemeAlphabet kIpa = PhonemeAlphabet::kIpa;
constexpr PhonemeAlphabet kXSampa = PhonemeAlphabet::kXSampa;

// The expected strings follow fixed rules. Segments are joined by '|' and words by one blank. A
// stress mark ' or , takes the place of the '|' before the stressed syllable, so "ɹiˈækt" gives
// "r|i'a|k|t". A word written with no stress gets ' at its start. A nullopt row means the whole
// input is refused, never partly converted. The NulByte row is built with an explicit length of 3
// so the embedded zero byte stays in the string.
const ConversionCase kConversionCases[] = {
    // The vowels of English, one word each.
    {"Fleece", "fliːs", kIpa, "'f|l|i:|s"},
    {"FleeceWithoutLength", "sit", kIpa, "'s|i:|t"},
    {"HappyAtTheEnd", "ˈhæpi", kIpa, "'h|a|p|i"},
    {"HappyBeforeAVowel", "ɹiˈækt", kIpa, "r|i'a|k|t"},
    {"Kit", "kɪt", kIpa, "'k|I|t"},
    {"ReducedKit", "ˈɹoʊzᵻz", kIpa, "'r|oU|z|I2|z"},
    {"DressBothWays", "dɹɛs bed", kIpa, "'d|r|E|s 'b|E|d"},
    {"Trap", "tɹæp", kIpa, "'t|r|a|p"},
    {"TrapModernBritish", "tɹap", kIpa, "'t|r|a|p"},
    {"Strut", "stɹʌt", kIpa, "'s|t|r|V|t"},
    {"Palm", "ˈfɑːðə", kIpa, "'f|A:|D|@"},
    {"LotAmerican", "lɑt", kIpa, "'l|A:|t"},
    {"LotBritish", "lɒt", kIpa, "'l|0|t"},
    {"Thought", "θɔːt", kIpa, "'T|O:|t"},
    {"Foot", "fʊt", kIpa, "'f|U|t"},
    {"Goose", "ɡuːs", kIpa, "'g|u:|s"},
    {"Nurse", "nɜːs", kIpa, "'n|3:|s"},
    {"NurseRhotic", "nɝs", kIpa, "'n|3:|s"},
    {"Comma", "ˈkɒmə", kIpa, "'k|0|m|@"},
    {"AboutReduced", "ɐˈbaʊt", kIpa, "a#'b|aU|t"},
    {"LetterRhotic", "ˈlɛɾɚ", kIpa, "'l|E|t#|3"},
    {"LetterWithHook", "ˈlɛtə˞", kIpa, "'l|E|t|3"},
    // Diphthongs, British and American.
    {"Face", "feɪs", kIpa, "'f|eI|s"},
    {"Price", "pɹaɪs", kIpa, "'p|r|aI|s"},
    {"Choice", "tʃɔɪs", kIpa, "'tS|OI|s"},
    {"Mouth", "maʊθ", kIpa, "'m|aU|T"},
    {"GoatAmerican", "ɡoʊt", kIpa, "'g|oU|t"},
    {"GoatBritish", "ɡəʊt", kIpa, "'g|oU|t"},
    {"NearBritish", "nɪə", kIpa, "'n|i@"},
    {"SquareBritish", "skwɛə", kIpa, "'s|k|w|e@"},
    {"SquareModernBritish", "skwɛː", kIpa, "'s|k|w|e@"},
    {"CureBritish", "kjʊə", kIpa, "'k|j|U@"},
    {"FireBritish", "faɪə", kIpa, "'f|aI@"},
    {"HourBritish", "aʊə", kIpa, "'aU@"},
    // R-coloured vowels where no vowel follows the r ...
    {"NearAmerican", "nɪɹ", kIpa, "'n|i@3"},
    {"SquareAmerican", "skwɛɹ", kIpa, "'s|k|w|e@"},
    {"CureAmerican", "kjʊɹ", kIpa, "'k|j|U@"},
    {"Start", "stɑːɹt", kIpa, "'s|t|A@|t"},
    {"StartWithPlainR", "stɑrt", kIpa, "'s|t|A@|t"},
    {"North", "nɔːɹθ", kIpa, "'n|O@|T"},
    {"Force", "foːɹs", kIpa, "'f|o@|s"},
    {"FireAmerican", "faɪɚ", kIpa, "'f|aI3"},
    {"HourAmerican", "aʊɚ", kIpa, "'aU|3"},
    {"HourAmericanWithR", "aʊɹ", kIpa, "'aU|3"},
    {"NurseWrittenWithR", "nɜɹs", kIpa, "'n|3:|s"},
    {"SchwaR", "ˈlɛtəɹ", kIpa, "'l|E|t|3"},
    // ... but not where one does: a syllable mark or stress between is no matter.
    {"Very", "ˈvɛɹi", kIpa, "'v|E|r|i"},
    {"VeryWithSyllables", "ˈvɛ.ɹi", kIpa, "'v|E|r|i"},
    {"Every", "ˈɛvəɹi", kIpa, "'E|v|@|r|i"},
    {"Story", "ˈstɔːɹi", kIpa, "'s|t|O:|r|i"},
    {"CarAcrossAWord", "kɑɹ ɪz", kIpa, "'k|A@ 'I|z"},
    // Consonants.
    {"Church", "ˈtʃɜːtʃ", kIpa, "'tS|3:|tS"},
    {"ChurchTied", "t͡ʃɜːt͜ʃ", kIpa, "'tS|3:|tS"},
    {"ChurchLigature", "ʧɜːʧ", kIpa, "'tS|3:|tS"},
    {"Judge", "dʒʌdʒ", kIpa, "'dZ|V|dZ"},
    {"JudgeTied", "d͡ʒʌʤ", kIpa, "'dZ|V|dZ"},
    {"ApartTAndSh", "ˈnʌt.ʃɛl", kIpa, "'n|V|t|S|E|l"},
    {"Fricatives", "fvθðszʃʒh", kIpa, "'f|v|T|D|s|z|S|Z|h"},
    {"Nasals", "mnŋ", kIpa, "'m|n|N"},
    {"Approximants", "lɹwj", kIpa, "'l|r|w|j"},
    {"Stops", "pbtdkɡg", kIpa, "'p|b|t|d|k|g|g"},
    {"Loch", "lɒx", kIpa, "'l|0|x"},
    {"Which", "ʍɪtʃ", kIpa, "'w|I|tS"},
    {"DarkL", "fiːɫ", kIpa, "'f|i:|l"},
    {"GlottalStop", "ˈbʌʔn̩", kIpa, "'b|V|?|n-"},
    {"SyllabicL", "ˈbɒtl̩", kIpa, "'b|0|t|@L"},
    {"SyllabicM", "ˈɹɪðm̩", kIpa, "'r|I|D|m-"},
    {"Flap", "ˈbʌɾɚ", kIpa, "'b|V|t#|3"},
    // Stress, length, syllables, words; narrow marks passed over. A word
    // written without stress, as dictionaries write one syllable, is stressed.
    {"StressOfNoWord", "ˈ kæt", kIpa, "'k|a|t"},
    {"SecondaryStress", "ˌʌndɚˈstænd", kIpa, ",V|n|d|3's|t|a|n|d"},
    {"ColonForLength", "ʃi: ʃiːz", kIpa, "'S|i: 'S|i:|z"},
    {"ApostropheForStress", "'kæt", kIpa, "'k|a|t"},
    {"TwoWords", "nuː ˈjɔːk", kIpa, "'n|u: 'j|O:|k"},
    {"BlanksAround", "  kæt  ", kIpa, "'k|a|t"},
    {"Aspirated", "tʰɒp", kIpa, "'t|0|p"},
    {"HalfLongAndUnreleased", "kæˑt̚", kIpa, "'k|a|t"},
    {"StrayLength", "kæːt", kIpa, "'k|a|t"},

    // X-SAMPA reads as its IPA.
    {"XSampaChurch", "\"tS3:tS", kXSampa, "'tS|3:|tS"},
    {"XSampaTied", "t_S3:t_S", kXSampa, "'tS|3:|tS"},
    {"XSampaTrap", "tr\\{p", kXSampa, "'t|r|a|p"},
    {"XSampaLetter", "\"lE4@`", kXSampa, "'l|E|t#|3"},
    {"XSampaNurse", "n3`s", kXSampa, "'n|3:|s"},
    {"XSampaNearAmerican", "nIr\\", kXSampa, "'n|i@3"},
    {"XSampaVery", "\"vEr\\i", kXSampa, "'v|E|r|i"},
    {"XSampaDiphthongs", "feIs pr\\aIs tSOIs maUT g@Ut", kXSampa,
     "'f|eI|s 'p|r|aI|s 'tS|OI|s 'm|aU|T 'g|oU|t"},
    {"XSampaVowels", "i I E { A Q O U u V @ 6 1", kXSampa,
     "'i 'I 'E 'a 'A: '0 'O: 'U 'u: 'V '@ 'a# 'I2"},
    {"XSampaConsonants", "T D S Z N j w W x ? 5 h\\", kXSampa,
     "'T 'D 'S 'Z 'N 'j 'w 'w 'x '? 'l 'h"},
    {"XSampaSyllabicAndStress", "%b{t_hn= \"bOt5=", kXSampa, ",b|a|t|n- 'b|O:|t|@L"},
    {"XSampaSyllables", "\"rI.D@m", kXSampa, "'r|I|D|@|m"},

    // Anything else: the word as written, never a part of it.
    {"NasalVowel", "kɑ̃", kIpa, std::nullopt},
    {"UvularR", "ʀuʒ", kIpa, std::nullopt},
    {"ClickConsonant", "ǃa", kIpa, std::nullopt},
    {"Empty", "", kIpa, std::nullopt},
    {"MarksAlone", "ˈ. ", kIpa, std::nullopt},
    {"NotUtf8", "k\xC3(t", kIpa, std::nullopt},
    {"EndsPhonemeInput", "kæt]] hello [[", kIpa, std::nullopt},
    {"Markup", "<break time=\"9s\"/>", kIpa, std::nullopt},
    {"EntityLike", "k&amp;t", kIpa, std::nullopt},
    {"EspeakNamesAreNotIpa", "k'A:t", kIpa, std::nullopt},
    {"Digits", "k3t", kIpa, std::nullopt},
    {"NulByte", std::string("k\0t", 3), kIpa, std::nullopt},
    {"XSampaUnknownSymbol", "Rum", kXSampa, std::nullopt},
    {"XSampaBrackets", "k{t]]", kXSampa, std::nullopt},
    {"XSampaMarkup", "k{t<", kXSampa, std::nullopt},
    {"XSampaIpaLetters", "kæt", kXSampa, std::nullopt},
};

// Fixture type only; each instance gets one ConversionCase through GetParam().
class EspeakPhonemesTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(EspeakPhonemesTest, ConvertsEveryEnglishSymbolOrNone) {
  // Comparing against the optional catches both a wrong string and a wrong choice between
  // converting and refusing.
  EXPECT_EQ(EspeakPhonemes(GetParam().phonemes, GetParam().alphabet), GetParam().espeak);
}

// The lambda names each instance after its row, so a failure reads as
// Cases/EspeakPhonemesTest.ConvertsEveryEnglishSymbolOrNone/Fleece.
INSTANTIATE_TEST_SUITE_P(Cases, EspeakPhonemesTest, ::testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a book writes, what comes out can only be phoneme names: nothing
// that ends phoneme input, opens a tag or an entity.
TEST(EspeakPhonemes, GivesOnlyPhonemeNames) {
  // Walks every row, but only the rows the converter accepts are checked, so a refused row adds
  // nothing here.
  for (const ConversionCase& c : kConversionCases) {
    const auto espeak = EspeakPhonemes(c.phonemes, c.alphabet);
    if (!espeak) continue;
    // Any character outside the listed letters, digits, marks and blank, such as ']', '<' or '&',
    // makes find_first_not_of return its position instead of npos, and the row's name and output
    // are printed.
    EXPECT_EQ(espeak->find_first_not_of("abdefghijklmnoprstuvwxzADEILNOSTUVZ023@:#?'|,- "),
              std::string::npos)
        << c.name << ": " << *espeak;
  }
}

// Names match regardless of case, and only the two exact names are known; near names such as
// sampa, and the empty string, give nullopt.
TEST(PhonemeAlphabetNamed, KnowsIpaAndXSampaInAnyCase) {
  EXPECT_EQ(PhonemeAlphabetNamed("ipa"), PhonemeAlphabet::kIpa);
  EXPECT_EQ(PhonemeAlphabetNamed("IPA"), PhonemeAlphabet::kIpa);
  EXPECT_EQ(PhonemeAlphabetNamed("x-sampa"), PhonemeAlphabet::kXSampa);
  EXPECT_EQ(PhonemeAlphabetNamed("X-SAMPA"), PhonemeAlphabet::kXSampa);
  EXPECT_EQ(PhonemeAlphabetNamed("sampa"), std::nullopt);
  EXPECT_EQ(PhonemeAlphabetNamed("x-arpabet"), std::nullopt);
  EXPECT_EQ(PhonemeAlphabetNamed(""), std::nullopt);
}

}  // namespace
}  // namespace tarnwell
