// Tricky paragraphs and the exact utterances a reading makes of them with the
// listed table: golden/paragraphs.txt (one paragraph per line) against
// golden/expected.txt (one utterance per line), both UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "code_page_1252.h"
#include "view_reading.h"
#include "view_text.h"

namespace tarnwell {
namespace {

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(TARNWELL_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GoldenParagraphs, ReadExactlyAsExpected) {
  const auto view = ViewTextFromUtf8Lines(ReadFixture("paragraphs.txt"));
  ASSERT_TRUE(view.has_value());
  std::vector<std::string> spoken;
  ReadViewText(*view, ListedPronunciationTable(),
               [&](const Utterance& u) { spoken.push_back(Cp1252ToUtf8(u.markup)); });

  const std::vector<std::string> expected = Lines(ReadFixture("expected.txt"));
  ASSERT_EQ(spoken.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(spoken[i], expected[i]) << "utterance " << i + 1;
  }
}

}  // namespace
}  // namespace tarnwell
