// Tricky paragraphs and the exact utterances a reading makes of them with the
// listed table. Each folder under golden is one case, named by the folder:
// paragraph.txt holds the paragraph as a line, expected.txt the utterances,
// one per line (none for a paragraph that is skipped); both are UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "reading/code_page_1252.h"
#include "reading/view_reading.h"
#include "reading/view_text.h"
#include "testing/file_contents.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TARNWELL_GOLDEN_DIR)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadCaseFile(const std::string& name, const char* file) {
  const fs::path path = fs::path(TARNWELL_GOLDEN_DIR) / name / file;
  EXPECT_TRUE(fs::is_regular_file(path)) << path;
  return test::ReadFile(path);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The utterances, in UTF-8, of reading `utf8Lines` as the text of one view.
std::vector<std::string> Spoken(const std::string& utf8Lines) {
  const auto view = ViewTextFromUtf8Lines(utf8Lines);
  EXPECT_TRUE(view.has_value()) << "not UTF-8";
  std::vector<std::string> spoken;
  ReadViewText(view.value_or(""), ListedPronunciationTable(),
               [&](const Utterance& u) { spoken.push_back(Cp1252ToUtf8(u.markup)); });
  return spoken;
}

class GoldenParagraphTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenParagraphTest, ReadsExactlyAsExpected) {
  EXPECT_EQ(Spoken(ReadCaseFile(GetParam(), "paragraph.txt")),
            Lines(ReadCaseFile(GetParam(), "expected.txt")));
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenParagraphTest, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

// Nothing carries over from one paragraph to the next: all of them, read as
// one view, say what each says alone.
TEST(GoldenParagraphs, ReadAsOneViewAsEachAlone) {
  std::string paragraphs;
  std::vector<std::string> alone;
  for (const std::string& name : CaseNames()) {
    std::string paragraph = ReadCaseFile(name, "paragraph.txt");
    if (!paragraph.empty() && paragraph.back() != '\n') paragraph += '\n';
    for (std::string& utterance : Spoken(paragraph)) alone.push_back(std::move(utterance));
    paragraphs += paragraph;
  }
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(Spoken(paragraphs), alone);
}

}  // namespace
}  // namespace tarnwell
