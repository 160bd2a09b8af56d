/*
 * Tests the INI text helpers. FindIniValue looks up a key's value in a named section of file text,
 * and SetIniValue returns new text with one key set. The value cases wrap a single line in a
 * section and read it through ReadSettingsInteger, so a missing key and a rejected value both show
 * as the fallback 7. The edit cases give the exact text before and after a write, and each edit is
 * then read back with FindIniValue, which ties the writer to the reader.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include "platform/settings_values.h"

namespace tarnwell {
namespace {

// How a value stored in the file reads as a settings integer (fallback 7).
struct ValueReading {
  const char* name;
  const char* line;
  // Is 7 whenever the key is absent, empty or holds a value the reading rejects, so those cases
  // cannot be told apart here.
  std::int32_t expected;
};

// The numbers themselves are the settings integers' own tests; these are the
// ways a line of the file can hold one.
constexpr ValueReading kValueReadings[] = {
    {"Decimal", "Key=123", 123},
    {"Hexadecimal", "Key=$FF", 255},
    {"Empty", "Key=", 7},
    {"BareKey", "Key", 7},
    {"BlanksAroundValue", "Key =  \t42 \t", 42},
    {"BlanksAroundKey", "  Key\t= 42", 42},
    {"InnerBlank", "Key=1 2", 7},
    {"DoubleQuoted", "Key=\"42\"", 42},
    {"SingleQuoted", "Key='42'", 42},
    {"UnmatchedQuote", "Key=\"42", 7},
    {"KeyCaseFolded", "kEY=5", 5},
    {"CommentedOut", ";Key=5", 7},
    {"OtherKey", "Keys=5", 7},
};

// Each row of kValueReadings runs as one test.
class IniValueReadingTest : public testing::TestWithParam<ValueReading> {};

TEST_P(IniValueReadingTest, ReadsAsSettingsInteger) {
  // Every case sits alone in a section named Section with CRLF breaks, so only the spelling of the
  // key line varies between rows.
  const std::string text = std::string("[Section]\r\n") + GetParam().line + "\r\n";
  const auto value = FindIniValue(text, "Section", "Key");
  // A key that is not found becomes "", which reads as the fallback, so BareKey and OtherKey
  // expect 7 whether FindIniValue gives nullopt or an empty value.
  EXPECT_EQ(ReadSettingsInteger(value.value_or(""), 7), GetParam().expected) << text;
}

// The name lambda turns each row's name into its test name, so names must be unique and usable as
// test identifiers.
INSTANTIATE_TEST_SUITE_P(Values, IniValueReadingTest, testing::ValuesIn(kValueReadings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindIniValue, FindsOnlyTheKeyOfTheRightSection) {
  // Section names match without regard to case or to the blanks inside the brackets, and words
  // after the closing bracket are ignored. So "[ section ]" is the first match for "SECTION",
  // ahead of the later "[Section]".
  const std::string text =
      "Key=0\r\n"  // before any section: belongs to none
      "[Other]\r\nKey=1\r\n"
      "[ section ]  trailing words\r\nKey=2\r\nKey=3\r\n"
      "[Section]\r\nKey=4\r\n";
  // Both "2" and "3" belong to the matching section; only the first occurrence counts.
  EXPECT_EQ(FindIniValue(text, "SECTION", "key"), "2") << "first section, first key";
  EXPECT_EQ(FindIniValue(text, "Other", "Key"), "1");
  EXPECT_EQ(FindIniValue(text, "Missing", "Key"), std::nullopt);
  EXPECT_EQ(FindIniValue(text, "Other", "Missing"), std::nullopt);
  // Empty text holds no sections at all, so the lookup gives nullopt.
  EXPECT_EQ(FindIniValue("", "Other", "Key"), std::nullopt);
}

TEST(FindIniValue, ReadsLfAndCrOnlyFilesLikeCrLf) {
  // The same two sections are built with each of the three line-break styles, and each must read
  // the same way.
  for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
    const std::string text =
        std::string("[A]") + lineBreak + "X=1" + lineBreak + "[B]" + lineBreak + "X=2" + lineBreak;
    EXPECT_EQ(FindIniValue(text, "A", "X"), "1");
    EXPECT_EQ(FindIniValue(text, "B", "X"), "2");
  }
}

// Writes into an existing file: which bytes change and where new lines go.
struct IniEdit {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* after;
};

// Each row fixes the exact bytes. A replaced line is rewritten as key=value with the key spelled
// as in the file, its blanks dropped and a CRLF break, even in an LF file. A new key goes after
// the section's last non-blank line, comments included, and before any blank lines. A missing
// final break gets a CRLF before anything is appended. A section that is not found is appended at
// the end.
constexpr IniEdit kIniEdits[] = {
    {"CreatesFile", "", "Metrics", "Left", "[Metrics]\r\nLeft=9\r\n"},
    {"ReplacesInPlace",
     "; settings\r\n[Metrics]\r\nLeft=1\r\nTop=2\r\n\r\n[Bookmarks]\r\nLine=3\r\n", "Metrics",
     "Left", "; settings\r\n[Metrics]\r\nLeft=9\r\nTop=2\r\n\r\n[Bookmarks]\r\nLine=3\r\n"},
    {"ReplacesWithFileSpellingOfKey", "[metrics]\r\n  LEFT = 1 \r\n", "Metrics", "Left",
     "[metrics]\r\nLEFT=9\r\n"},
    {"ReplacesOnlyFirstOccurrence", "[M]\r\nLeft=1\r\nLeft=2\r\n", "M", "Left",
     "[M]\r\nLeft=9\r\nLeft=2\r\n"},
    {"ReplacedLineInLfFileEndsInCrLf", "[M]\nLeft=1\nTop=2\n", "M", "Left",
     "[M]\nLeft=9\r\nTop=2\n"},
    {"AddsKeyAtEndOfSectionBeforeBlankLines",
     "[Metrics]\r\nLeft=1\r\n\r\n[Bookmarks]\r\nLine=3\r\n", "Metrics", "Top",
     "[Metrics]\r\nLeft=1\r\nTop=9\r\n\r\n[Bookmarks]\r\nLine=3\r\n"},
    {"AddsKeyAfterTrailingComment", "[M]\r\nLeft=1\r\n; end of M\r\n[N]\r\n", "M", "Top",
     "[M]\r\nLeft=1\r\n; end of M\r\nTop=9\r\n[N]\r\n"},
    {"AddsKeyToEmptySection", "[M]\r\n[N]\r\nX=1\r\n", "M", "Top",
     "[M]\r\nTop=9\r\n[N]\r\nX=1\r\n"},
    {"AddsKeyToLastSectionWithoutFinalBreak", "[M]\r\nLeft=1", "M", "Top",
     "[M]\r\nLeft=1\r\nTop=9\r\n"},
    {"AddsSectionAtEnd", "[Metrics]\r\nLeft=1\r\n", "Bookmarks", "Line",
     "[Metrics]\r\nLeft=1\r\n[Bookmarks]\r\nLine=9\r\n"},
    {"AddsSectionAfterLastLineWithoutBreak", "[Metrics]\nLeft=1", "Bookmarks", "Line",
     "[Metrics]\nLeft=1\r\n[Bookmarks]\r\nLine=9\r\n"},
    {"KeepsKeysBeforeFirstSection", "Stray=1\r\n", "Metrics", "Stray",
     "Stray=1\r\n[Metrics]\r\nStray=9\r\n"},
    {"MatchesSectionCaseInsensitively", "[BOOKMARKS]\r\nline=1\r\n", "Bookmarks", "Line",
     "[BOOKMARKS]\r\nline=9\r\n"},
    {"KeepsOddBytesElsewhere", "[A]\r\n\tjunk \x85\xA0\r\n[M]\r\nLeft=1\r\n", "M", "Left",
     "[A]\r\n\tjunk \x85\xA0\r\n[M]\r\nLeft=9\r\n"},
};

class IniEditTest : public testing::TestWithParam<IniEdit> {};

TEST_P(IniEditTest, ChangesOnlyTheKeyLine) {
  const IniEdit& edit = GetParam();
  // Every edit writes "9", so the after-texts differ only in where that value lands.
  const std::string after = SetIniValue(edit.before, edit.section, edit.key, "9");
  EXPECT_EQ(after, edit.after);
  // The written text must also read back through the lookup.
  EXPECT_EQ(FindIniValue(after, edit.section, edit.key), "9");
}

INSTANTIATE_TEST_SUITE_P(Edits, IniEditTest, testing::ValuesIn(kIniEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting from empty text, new sections are appended in order of first write, and new keys go at
// the end of their section. The last write replaces Left in place rather than moving it.
TEST(SetIniValue, NewSectionsAndKeysKeepTheOrderOfWriting) {
  std::string text;
  text = SetIniValue(text, "Metrics", "Left", "122");
  text = SetIniValue(text, "Metrics", "Top", "84");
  text = SetIniValue(text, "Bookmarks", "Line", "0");
  text = SetIniValue(text, "Bookmarks", "Cursor", "15");
  text = SetIniValue(text, "Bookmarks", "LastVoice", "0");
  text = SetIniValue(text, "Bookmarks", "LastChapter", "-3");
  text = SetIniValue(text, "Metrics", "Left", "-2000");
  EXPECT_EQ(text,
            "[Metrics]\r\nLeft=-2000\r\nTop=84\r\n"
            "[Bookmarks]\r\nLine=0\r\nCursor=15\r\nLastVoice=0\r\nLastChapter=-3\r\n");
}

}  // namespace
}  // namespace tarnwell
