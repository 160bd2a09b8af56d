/*
 * Tests StyleHidesElement, which decides from an inline style attribute's text whether the element
 * is hidden. Each table row pairs a style string with the expected answer, and the rows cover CSS
 * declaration rules: case and blanks, comments, quoted values, and which declaration wins.
 */
#include "platform/inline_style.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwell {
namespace {

struct StyleCase {
  const char* name;
  const char* style;
  bool hides;
};
// Lets the test framework print a failing parameter by its name instead of by its raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name;
}

class InlineStyleTest : public ::testing::TestWithParam<StyleCase> {};

// The style string is streamed with a failure so the failing input shows in the report.
TEST_P(InlineStyleTest, HidesOnlyByDisplayNone) {
  EXPECT_EQ(StyleHidesElement(GetParam().style), GetParam().hides) << GetParam().style;
}

// A later display declaration overrides an earlier one unless the earlier one is !important;
// between two !important declarations the later one wins. A "!" with blanks or capitals is still
// the flag, but a misspelt flag voids the declaration. Text inside comments or quotes declares
// nothing.
const StyleCase kStyleCases[] = {
    {"DisplayNone", "display:none", true},
    {"CapitalsAndBlanks", "  DISPLAY :\tNone ; ", true},
    {"Important", "display : none !important", true},
    {"ImportantSpacedInCapitals", "display:none ! IMPORTANT", true},
    {"AmongOthers", "color: red; display: none; margin: 0", true},
    {"LaterDisplayWins", "display:none; display:block", false},
    {"ImportantBeatsALaterOne", "display:none !important; display:block", true},
    {"LaterImportantWins", "display:block !important; display:none !important", true},
    {"CommentsBetween", "/* shown */ display: /* x */ none", true},
    {"CommentedOut", "/* display:none */ color: red", false},
    {"AnotherValue", "display: nonesuch", false},
    {"AnotherProperty", "xdisplay: none; visibility: hidden", false},
    {"InsideAQuotedValue", "content: 'a; display: none'", false},
    {"InvalidFlagIgnored", "display: none !importan", false},
    {"NoColon", "display none", false},
    {"Empty", "", false},
};
// Row names become test names.
INSTANTIATE_TEST_SUITE_P(Styles, InlineStyleTest, ::testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
