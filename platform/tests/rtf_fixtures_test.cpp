// Each folder under rtf_fixtures holds an input.rtf and the plain text that the
// book loader must make of it for the reading pipeline, in expected.txt.
// expected.txt is UTF-8 and has a bare line feed where the plain text has
// CR LF, so that it reads easily. A folder may also hold shown.txt, the text
// as the window shows it, where that differs: characters beyond code page 1252.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "platform/tests/shown_text.h"
#include "reading/code_page_1252.h"
#include "reading/text_primitives.h"
#include "testing/file_contents.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TARNWELL_RTF_FIXTURES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using test::ReadFile;

class RtfFixtureTest : public testing::TestWithParam<std::string> {};

TEST_P(RtfFixtureTest, LoadsToExpectedPlainText) {
  const fs::path folder = fs::path(TARNWELL_RTF_FIXTURES) / GetParam();
  const auto expected = Utf8ToCp1252(ReplaceAll(ReadFile(folder / "expected.txt"), "\n", "\r\n"));
  ASSERT_TRUE(expected.has_value()) << "expected.txt is not UTF-8";
  const RichDocument document = LoadBook(folder / "input.rtf").document;
  EXPECT_EQ(PlainText(document), *expected);
  if (fs::exists(folder / "shown.txt")) {
    EXPECT_EQ(ShownText(document), ReadFile(folder / "shown.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfFixtureTest, testing::ValuesIn(FixtureNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarnwell
