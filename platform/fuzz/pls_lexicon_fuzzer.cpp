// Any bytes read as a book's pronunciation lexicon must give entries a voice
// can use, or none, never a crash, a hang or runaway memory; and the book's
// pronunciations built from them must only ever name words that stand, whole,
// in the text being read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book_pronunciations.h"
#include "platform/pronunciation_lexicon.h"
#include "reading/code_page_1252.h"
#include "reading/text_primitives.h"

namespace {

// Spellings of the lexicon put into the text read, at most, so that a large
// lexicon does not make each run slow.
constexpr std::size_t kSpellingsInText = 64;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Collapsed as the reader collapses it: no blank at either end, no line break,
// no two blanks together.
bool IsCollapsed(std::string_view text) {
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && IsBlank(text[i])) return false;
    if (text[i] == ' ' && text[i + 1] == ' ') return false;
  }
  return true;
}

// Words and single spaces only: a spelling the reading finds wherever it
// stands as whole words.
bool IsPlainWords(std::string_view written) {
  return !written.empty() && std::all_of(written.begin(), written.end(), [](char c) {
    return c == ' ' || tarnwell::IsWordCharacter(c);
  });
}

bool StandsAsWholeWords(std::string_view text, std::size_t begin, std::size_t length) {
  const std::size_t end = begin + length;
  return (begin == 0 || !tarnwell::IsWordCharacter(text[begin - 1])) &&
         (end >= text.size() || !tarnwell::IsWordCharacter(text[end]));
}

bool StandsSomewhere(std::string_view text, std::string_view word) {
  for (auto pos = text.find(word); pos != text.npos; pos = text.find(word, pos + 1)) {
    if (StandsAsWholeWords(text, pos, word.size())) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lexicon = tarnwell::ParsePronunciationLexicon(bytes);

  // The text read: a sentence of its own, then the lexicon's spellings that the
  // view can show, each between commas, as a book might hold them.
  std::string text = "The ship came in on the tide, ";
  std::vector<std::string> plainSpellings;
  std::size_t spellingsInText = 0;
  if (lexicon) {
    for (const tarnwell::LexiconEntry& entry : lexicon->entries) {
      Check(!entry.graphemes.empty());
      Check(IsCollapsed(entry.phonemes));
      for (const std::string& grapheme : entry.graphemes) {
        Check(IsCollapsed(grapheme));
        const auto written = tarnwell::Utf8ToCp1252(grapheme);
        if (!written || spellingsInText == kSpellingsInText) continue;
        ++spellingsInText;
        text += *written + ", ";
        if (IsPlainWords(*written)) plainSpellings.push_back(*written);
      }
    }
  }
  text += "and all hands went ashore.\r\n";

  tarnwell::Book book;
  book.lexicons.push_back({"OEBPS/lexicon.pls", "", std::string(bytes)});
  const tarnwell::BookPronunciations pronunciations(book);
  Check(pronunciations.Problems().size() == (lexicon ? 0u : 1u));
  if (!lexicon) Check(pronunciations.Empty());

  // The whole text, then a place that starts and ends inside it.
  const tarnwell::SourceSpan places[] = {{0, text.size()}, {text.size() / 3, text.size() / 3 * 2}};
  for (const tarnwell::SourceSpan place : places) {
    const std::string_view read =
        std::string_view(text).substr(place.begin, place.end - place.begin);
    const auto words = pronunciations.ForPlace(text, place);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const tarnwell::WordPronunciation& word = words[i];
      Check(!word.written.empty() && !word.phonemes.empty());
      Check(word.occurrence == tarnwell::WordPronunciation::kEveryOccurrence);
      Check(StandsSomewhere(read, word.written));
      for (std::size_t j = 0; j < i; ++j) Check(words[j].written != word.written);
    }
    // Every plain spelling in the whole text is found there.
    if (place.begin != 0) continue;
    for (const std::string& spelling : plainSpellings) {
      Check(std::any_of(words.begin(), words.end(), [&](const tarnwell::WordPronunciation& word) {
        return word.written == spelling;
      }));
    }
  }
  return 0;
}
