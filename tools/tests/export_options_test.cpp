/*
 * Checks ParseExportOptions on argument lists: the values left when nothing is passed, every
 * option taken at once, and a table of single options at and just past their limits. Each result
 * holds either options or an error text, and the table test requires exactly one of the two.
 */
#include "tools/export/export_options.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

TEST(ParseExportOptions, DefaultsAreOneFileAtTwentyFourKilobitsOnEveryCore) {
  const auto parsed = ParseExportOptions({});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_FALSE(parsed.options->split || parsed.options->progress || parsed.options->force);
  EXPECT_EQ(parsed.options->jobs, 0);
  EXPECT_EQ(parsed.options->bitrateKbps, 24);
  // Voice, rate, output and book stay unset rather than holding empty values.
  EXPECT_FALSE(parsed.options->voice || parsed.options->ratePercent);
  EXPECT_FALSE(parsed.options->output || parsed.options->book);
}

TEST(ParseExportOptions, TakesTheWholeInterface) {
  // The rate "1.5x" becomes a whole percentage, 1.5 × 100 = 150; "-o" takes the output and the
  // lone trailing argument becomes the book.
  const auto parsed =
      ParseExportOptions({"--split", "--jobs", "3", "--bitrate", "64", "--voice", "en-gb", "--rate",
                          "1.5x", "--progress", "--force", "-o", "out", "book.rtf"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  const ExportOptions& options = *parsed.options;
  EXPECT_TRUE(options.split && options.progress && options.force);
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.bitrateKbps, 64);
  EXPECT_EQ(options.voice, "en-gb");
  EXPECT_EQ(options.ratePercent, 150);
  EXPECT_EQ(options.output, "out");
  EXPECT_EQ(options.book, "book.rtf");
  // After "--", an argument that looks like an option is taken as the book.
  EXPECT_EQ(ParseExportOptions({"--", "--split"}).options->book, "--split");
}

struct ValueCase {
  const char* name;
  std::vector<std::string> arguments;
  bool accepted;
};
// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValues, AreCheckedAtTheirLimits) {
  const auto parsed = ParseExportOptions(GetParam().arguments);
  EXPECT_EQ(parsed.options.has_value(), GetParam().accepted) << parsed.error;
  // The error text must be empty exactly when options are returned, so each rejection comes with a
  // message.
  EXPECT_EQ(parsed.error.empty(), GetParam().accepted);
}

// The bounds shown: bitrate 12 to 64 with no unit, jobs from 1, and rate 0.5 to 3 written plainly
// or with "x" but not as a percent. A missing value, an empty voice, an unknown option and a
// second book are refused. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Options, OptionValues,
                         ::testing::Values(ValueCase{"LowestBitrate", {"--bitrate", "12"}, true},
                                           ValueCase{"HighestBitrate", {"--bitrate", "64"}, true},
                                           ValueCase{"BitrateTooLow", {"--bitrate", "11"}, false},
                                           ValueCase{"BitrateTooHigh", {"--bitrate", "65"}, false},
                                           ValueCase{
                                               "BitrateWithUnit", {"--bitrate", "24k"}, false},
                                           ValueCase{"OneJob", {"--jobs", "1"}, true},
                                           ValueCase{"NoJobs", {"--jobs", "0"}, false},
                                           ValueCase{"JobsNotANumber", {"--jobs", "two"}, false},
                                           ValueCase{"HalfRate", {"--rate", "0.5"}, true},
                                           ValueCase{"ThriceTheRate", {"--rate", "3x"}, true},
                                           ValueCase{"RateTooSlow", {"--rate", "0.4"}, false},
                                           ValueCase{"RateTooFast", {"--rate", "3.1"}, false},
                                           ValueCase{"RateAsPercent", {"--rate", "150%"}, false},
                                           ValueCase{"MissingValue", {"--jobs"}, false},
                                           ValueCase{"EmptyVoice", {"--voice", ""}, false},
                                           ValueCase{"UnknownOption", {"--loud"}, false},
                                           ValueCase{"SecondBook", {"a.rtf", "b.rtf"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
