// The settings file's integers and its place beside the executable.
#include "platform/settings_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace tarnwell {
namespace {

// An expected nullopt means the text must be rejected.
struct IntegerCase {
  const char* name;
  std::string_view text;
  std::optional<std::int32_t> expected;
};

class SettingsIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// ReadSettingsInteger must return the parsed value, or the default for every text the parse
// rejects. No case parses to 77, so a wrongly returned default cannot pass.
TEST_P(SettingsIntegerTest, ReadsDecimalAndHexThatFit32BitsWithNothingAfter) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(ParseSettingsInteger(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(ReadSettingsInteger(c.text, 77), c.expected.value_or(77));
}

// Named because the literal -2147483648 is unary minus applied to 2147483648, which does not fit
// in int32_t.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Decimal allows one sign and leading zeros within the int32 range. Hexadecimal needs a "0x", "0X"
// or "$" prefix, no sign and at least one digit. No blank is allowed anywhere.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsIntegerTest,
    ::testing::Values(IntegerCase{"Zero", "0", 0}, IntegerCase{"Decimal", "42", 42},
                      IntegerCase{"PlusSign", "+42", 42}, IntegerCase{"Negative", "-2000", -2000},
                      IntegerCase{"LeadingZeros", "007", 7},
                      IntegerCase{"Int32Max", "2147483647", 2147483647},
                      IntegerCase{"Int32Min", "-2147483648", kMin},
                      IntegerCase{"OverflowPositive", "2147483648", std::nullopt},
                      IntegerCase{"OverflowNegative", "-2147483649", std::nullopt},
                      IntegerCase{"Huge", "99999999999999999999", std::nullopt},
                      IntegerCase{"HexLower", "0x1f", 31}, IntegerCase{"HexUpperPrefix", "0X1F", 31},
                      IntegerCase{"HexDollar", "$10", 16},
                      // Hexadecimal is a 32-bit pattern.
                      IntegerCase{"HexAllBitsIsMinusOne", "0xFFFFFFFF", -1},
                      IntegerCase{"HexHighBit", "0x80000000", kMin},
                      IntegerCase{"HexInt32Max", "0x7FFFFFFF", 2147483647},
                      IntegerCase{"HexTooWide", "0x100000000", std::nullopt},
                      IntegerCase{"HexPrefixOnly", "0x", std::nullopt},
                      IntegerCase{"DollarOnly", "$", std::nullopt},
                      IntegerCase{"HexBadDigit", "0xG", std::nullopt},
                      IntegerCase{"SignedHex", "-0x10", std::nullopt},
                      IntegerCase{"TrailingText", "12abc", std::nullopt},
                      IntegerCase{"TrailingBlank", "12 ", std::nullopt},
                      IntegerCase{"InnerBlank", "1 2", std::nullopt},
                      IntegerCase{"Fraction", "1.5", std::nullopt},
                      IntegerCase{"Empty", "", std::nullopt},
                      IntegerCase{"SignOnly", "-", std::nullopt},
                      IntegerCase{"TwoSigns", "+-1", std::nullopt},
                      IntegerCase{"Word", "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each edge value written by FormatSettingsInteger must parse back to itself. The text carries "-"
// only for negatives, with no "+" and no padding.
TEST(SettingsInteger, WritesPlainDecimalThatReadsBack) {
  for (std::int32_t value : {0, 1, -1, 122, -2000, std::numeric_limits<std::int32_t>::max(), kMin}) {
    const std::string text = FormatSettingsInteger(value);
    EXPECT_EQ(ParseSettingsInteger(text), value) << text;
  }
  EXPECT_EQ(FormatSettingsInteger(-2000), "-2000");
  EXPECT_EQ(FormatSettingsInteger(84), "84");
}

struct PathCase {
  const char* name;
  std::string_view path, expected;
};

class ChangeFileExtTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChangeFileExtTest, ReplacesOnlyTheFileNamesExtension) {
  EXPECT_EQ(ChangeFileExt(GetParam().path, ".INI"), GetParam().expected);
}

// Only a full stop after the last '/', '\' or ':' counts, so "a.b" as a folder is left alone. A
// name with no full stop gets ".INI" appended, and ".hidden" is all extension, so it becomes
// ".INI".
INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeFileExtTest,
    ::testing::Values(
        PathCase{"NoExtension", "/opt/tarnwell/tarnwell", "/opt/tarnwell/tarnwell.INI"},
        PathCase{"FullStopInAFolderName", "/home/a.b/tarnwell", "/home/a.b/tarnwell.INI"},
        PathCase{"Extension", "/opt/tarnwell.exe", "/opt/tarnwell.INI"},
        PathCase{"TwoFullStops", "tarnwell.x.y", "tarnwell.x.INI"},
        PathCase{"BackslashFolders", "C:\\dir.d\\reader", "C:\\dir.d\\reader.INI"},
        PathCase{"DriveColon", "C:reader.exe", "C:reader.INI"}, PathCase{"Empty", "", ".INI"},
        PathCase{"HiddenFile", "/dir/.hidden", "/dir/.INI"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
