/*
 * Turns language tags and speech-dispatcher system voice names into readable words.
 * LanguageInWords splits a tag at "-" or "_". It names the first subtag from kLanguages and an
 * optional region from kRegions, or writes the region as a word, then adds each remaining subtag
 * as a word. SystemVoiceNameInWords removes a "+variant" and an eSpeak NG family prefix. It reads
 * the name as a tag when its first part is a known language; otherwise it puts the voice's
 * language in front unless the name already starts with it. Lookups lower-case the key, since the
 * tables hold lower-case codes.
 */
#include "speech/system_voice_names.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

using Words = std::pair<std::string_view, std::string_view>;

// The languages speech-dispatcher's modules commonly offer.
constexpr std::array<Words, 40> kLanguages = {{
    {"af", "Afrikaans"},
    {"ar", "Arabic"},
    {"bg", "Bulgarian"},
    {"ca", "Catalan"},
    {"cmn", "Chinese (Mandarin)"},
    {"cs", "Czech"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"fi", "Finnish"},
    {"fr", "French"},
    {"ga", "Irish"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"hu", "Hungarian"},
    {"id", "Indonesian"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"la", "Latin"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"nb", "Norwegian"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"sk", "Slovak"},
    {"sv", "Swedish"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"zh", "Chinese"},
}};

// As eSpeak NG names its own regions, so that both lists read alike.
constexpr std::array<Words, 24> kRegions = {{
    {"029", "Caribbean"},    {"419", "Latin America"}, {"at", "Austria"},
    {"au", "Australia"},     {"be", "Belgium"},        {"br", "Brazil"},
    {"ca", "Canada"},        {"ch", "Switzerland"},    {"de", "Germany"},
    {"es", "Spain"},         {"fr", "France"},         {"gb", "Great Britain"},
    {"ie", "Ireland"},       {"in", "India"},          {"it", "Italy"},
    {"jm", "Jamaica"},       {"mx", "Mexico"},         {"nl", "Netherlands"},
    {"nz", "New Zealand"},   {"pt", "Portugal"},       {"tt", "Trinidad and Tobago"},
    {"uk", "Great Britain"}, {"us", "America"},        {"za", "South Africa"},
}};

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII only; other bytes are left unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// Linear scan; the key is lowered, so "GB" and "gb" both match "gb".
std::optional<std::string_view> Lookup(std::span<const Words> table, std::string_view code) {
  const std::string key = Lower(code);
  for (const auto& [tag, words] : table) {
    if (key == tag) return words;
  }
  return std::nullopt;
}

// "en_GB-x" gives "en", "GB", "x". An empty input gives no parts, "en--x" keeps an empty middle
// part, and a trailing separator adds no empty last part.
std::vector<std::string_view> Subtags(std::string_view tag) {
  std::vector<std::string_view> parts;
  while (!tag.empty()) {
    const std::size_t end = tag.find_first_of("-_");
    parts.push_back(tag.substr(0, end));
    if (end == std::string_view::npos) break;
    tag.remove_prefix(end + 1);
  }
  return parts;
}

// Two letters ("GB") or three digits ("419"), the two shapes of a region subtag.
bool IsRegion(std::string_view subtag) {
  const bool letters = subtag.size() == 2 && IsAsciiLetter(subtag[0]) && IsAsciiLetter(subtag[1]);
  const bool digits = subtag.size() == 3 && std::all_of(subtag.begin(), subtag.end(), [](char c) {
                        return c >= '0' && c <= '9';
                      });
  return letters || digits;
}

// A part of a tag as a word: "SCOTLAND" "Scotland"; short ones are
// abbreviations and stay in capitals: "nyc" "NYC".
std::string AsWord(std::string_view subtag) {
  std::string word = Lower(subtag);
  // An empty subtag stays empty.
  if (word.size() <= 3) {
    for (char& c : word) c = UpperAscii(c);
  } else if (!word.empty()) {
    word[0] = UpperAscii(word[0]);
  }
  return word;
}

// "en", "en-GB-x-gbclan", "cmn": a first part of two or three letters, and
// only letters and digits between the separators.
bool LooksLikeTag(std::string_view text) {
  const std::vector<std::string_view> parts = Subtags(text);
  // Any empty subtag fails the check below, so "en--x" is not taken as a tag.
  if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3) return false;
  if (!std::all_of(parts[0].begin(), parts[0].end(), IsAsciiLetter)) return false;
  return std::all_of(parts.begin(), parts.end(), [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      return IsAsciiLetter(c) || (c >= '0' && c <= '9');
    });
  });
}

}  // namespace

std::string LanguageInWords(std::string_view tag) {
  // The match on "none" ignores case.
  if (tag.empty() || EqualsIgnoringAsciiCase(tag, "none")) return {};
  const std::vector<std::string_view> parts = Subtags(tag);
  // A non-empty tag always yields at least one part, so parts[0] exists.
  const std::optional<std::string_view> language = Lookup(kLanguages, parts[0]);
  // An unknown language returns the tag unchanged, e.g. "qq-ZZ".
  if (!language) return std::string(tag);
  std::string words(*language);
  std::size_t next = 1;
  std::string region;
  if (next < parts.size() && IsRegion(parts[next])) {
    region = Lower(parts[next]);
    const auto regionWords = Lookup(kRegions, parts[next]);
    // An unknown region is written by AsWord, e.g. "QQ" stays "QQ".
    words += " (" + (regionWords ? std::string(*regionWords) : AsWord(parts[next])) + ")";
    ++next;
  }
  for (; next < parts.size(); ++next) {
    std::string part = Lower(parts[next]);
    if (part == "x") continue;  // the private parts that follow are words as the others
    // "en-GB-x-gbclan" gives "English (Great Britain)". Then "x" is skipped, "gbclan" loses its
    // "gb" prefix and gives ", Clan". A part equal to the region, or shorter than it, is kept
    // whole.
    if (!region.empty() && part.size() > region.size() && part.starts_with(region)) {
      part.erase(0, region.size());
    }
    words += ", " + AsWord(part);
  }
  return words;
}

std::string SystemVoiceNameInWords(std::string_view name, std::string_view language) {
  const std::size_t plus = name.find('+');
  // With no "+", substr takes the whole name and the variant stays empty.
  std::string_view base = name.substr(0, plus);
  const std::string_view variant =
      plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1);
  // eSpeak NG's own identifiers lead with the language family: "gmw/en-GB".
  if (const std::size_t slash = base.rfind('/'); slash != std::string_view::npos) {
    // Strips the prefix only when the part after the last slash looks like a tag.
    // "gmw/en-GB+klatt" gives base "en-GB" and variant "klatt", read as "English (Great Britain),
    // klatt".
    if (LooksLikeTag(base.substr(slash + 1))) base.remove_prefix(slash + 1);
  }
  std::string words;
  if (LooksLikeTag(base) && Lookup(kLanguages, Subtags(base)[0])) {
    words = LanguageInWords(base);
  } else {
    const std::string languageWords = LanguageInWords(language);
    // Without " (", substr with npos keeps the whole text as the family.
    const std::string family = languageWords.substr(0, languageWords.find(" ("));
    // For "Alice" with language "en-US" the result is "English (America), Alice". With no
    // language, or a name that starts with the family name (matched case-sensitively), the base
    // stands alone.
    words = family.empty() || base.starts_with(family) ? std::string(base)
                                                       : languageWords + ", " + std::string(base);
  }
  // The variant is added exactly as written, without AsWord.
  if (!variant.empty()) words += ", " + std::string(variant);
  return words;
}

}  // namespace tarnwell
