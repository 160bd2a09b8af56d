// Rewritten text that still knows where each character came from.
#include "reading/tracked_text.h"

#include <gtest/gtest.h>

#include <random>

#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

// Compares TrackedText::ReplaceAll with the plain ReplaceAll on random texts. The fixed seed 77
// repeats the same 3000 texts on every run, each 0 to 23 bytes from "a.-x " with up to three
// replacements.
TEST(TrackedText, ReplacesExactlyAsReplaceAll) {
  // Overlaps, adjacent matches and replacements that hold the pattern again.
  const std::string_view patterns[] = {"--", "a.", "aa", ".", "x"};
  // "aaa" holds the pattern "aa" and "--" holds "--", so rescanning inserted text would show up as
  // a mismatch.
  const std::string_view replacements[] = {"", "A", "aaa", "--", "long text"};
  std::mt19937 random(77);
  for (int round = 0; round < 3000; ++round) {
    std::string original;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) original.push_back("a.-x "[random() % 5]);
    TrackedText tracked(original);
    std::string expected = original;
    for (int step = 0; step < 3; ++step) {
      const std::string_view pattern = patterns[random() % std::size(patterns)];
      const std::string_view replacement = replacements[random() % std::size(replacements)];
      if (replacement.empty()) continue;  // the tables never replace by nothing
      tracked.ReplaceAll(pattern, replacement);
      expected = ReplaceAll(expected, pattern, replacement);
    }
    // ASSERT stops at the first mismatch and prints the text that produced it.
    ASSERT_EQ(tracked.text(), expected) << original;
  }
}

struct SourceCase {
  const char* name;
  std::string_view original;
  std::string_view found;     // a piece of the rewritten text
  std::string_view expected;  // the piece of the original it came from
};

class TrackedTextSourceTest : public testing::TestWithParam<SourceCase> {};

// Both replacements run in this order on every row; "Mister" holds no "a.m.", so the second never
// touches the first's output.
TEST_P(TrackedTextSourceTest, MapsAPieceBackToTheOriginal) {
  const SourceCase& c = GetParam();
  TrackedText text(c.original);
  text.ReplaceAll("Mr.", "Mister");
  text.ReplaceAll("a.m.", "AM <silence msec=\"500\"/>");
  const std::size_t at = text.text().find(c.found);
  ASSERT_NE(at, std::string::npos) << text.text();
  // The piece ends one past its last byte; the span is cut from the original to compare with the
  // expected words.
  const SourceSpan span = text.SourceOf(at, at + c.found.size());
  EXPECT_EQ(c.original.substr(span.begin, span.end - span.begin), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, TrackedTextSourceTest,
    testing::Values(SourceCase{"Untouched", "Mr. Brown came at 9 a.m. today", "came at", "came at"},
                    SourceCase{"AfterALongerReplacement", "Mr. Brown came at 9 a.m. today",
                               "Brown came", "Brown came"},
                    SourceCase{"AcrossAReplacement", "Mr. Brown came at 9 a.m. today",
                               "Mister Brown", "Mr. Brown"},
                    SourceCase{"InsideAReplacementTakesAllOfIt", "Mr. Brown came", "ste", "Mr."},
                    SourceCase{"EndingInInsertedMarkup", "at 9 a.m. today",
                               "9 AM <silence msec=\"500\"/>", "9 a.m."},
                    SourceCase{"NothingReplaced", "plain words", "words", "words"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Mr. X" becomes "Mister X"; position 7 is 'X', from original 4, so {4, 4}. Position 8 is past
// the end of the text, so the span sits at the original's size, 5.
TEST(TrackedText, AnEmptyRangeMapsToAnEmptySpan) {
  TrackedText text("Mr. X");
  text.ReplaceAll("Mr.", "Mister");
  EXPECT_EQ(text.SourceOf(7, 7), (SourceSpan{4, 4}));
  EXPECT_EQ(text.SourceOf(8, 8), (SourceSpan{5, 5}));  // past the end
}

}  // namespace
}  // namespace tarnwell
