// Damaged copies of real-world style documents: each must still give nearly
// all of the intact document's words and none of its markup. The folders are
// described in rtf_damaged/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "reading/code_page_1252.h"
#include "reading/text_primitives.h"
#include "testing/file_contents.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// Each document folder holds one damaged .rtf copy per name here, and each copy is one test case.
constexpr const char* kDamages[] = {"byte_order_mark", "blank_line", "extra_brace",
                                    "trailing_text",   "truncated",  "bad_escape"};

struct DamagedFile {
  std::string document;
  std::string damage;
};

// Every subfolder of the data folder is a document. They are sorted so test order and names do not
// depend on directory order, and each is paired with every damage, so 3 documents give 18 cases.
std::vector<DamagedFile> DamagedFiles() {
  std::vector<std::string> documents;
  for (const auto& entry : fs::directory_iterator(TARNWELL_RTF_DAMAGED)) {
    if (entry.is_directory()) documents.push_back(entry.path().filename().string());
  }
  std::sort(documents.begin(), documents.end());
  std::vector<DamagedFile> files;
  for (const auto& document : documents) {
    for (const char* damage : kDamages) files.push_back({document, damage});
  }
  return files;
}

fs::path FileOf(const std::string& document, const std::string& name) {
  return fs::path(TARNWELL_RTF_DAMAGED) / document / name;
}

using test::ReadFile;

// The words of a text, with how often each occurs.
std::map<std::string, int> Words(const std::string& text) {
  std::map<std::string, int> words;
  std::string word;
  // The space appended to the text flushes the last word. Bytes above 0x7F count as word bytes
  // because of the unsigned cast, and every byte up to space separates words.
  for (const char c : text + ' ') {
    if (static_cast<unsigned char>(c) > ' ') {
      word += c;
    } else if (!word.empty()) {
      ++words[word];
      word.clear();
    }
  }
  return words;
}

int Count(const std::map<std::string, int>& words) {
  int count = 0;
  for (const auto& [word, times] : words) count += times;
  return count;
}

// How many of `wanted` occur in `found`, each at most as often as in `wanted`.
int CountFound(const std::map<std::string, int>& wanted, const std::map<std::string, int>& found) {
  int count = 0;
  for (const auto& [word, times] : wanted) {
    const auto there = found.find(word);
    // Each word counts at most as often as it occurs in wanted: "the" three times there and five
    // times in found adds 3.
    if (there != found.end()) count += std::min(times, there->second);
  }
  return count;
}

class RtfDamagedTest : public testing::TestWithParam<DamagedFile> {};

TEST_P(RtfDamagedTest, KeepsNearlyAllWordsAndNoMarkup) {
  const auto& [document, damage] = GetParam();
  // expected.txt holds UTF-8 with LF breaks, so it is turned into CRLF and code page 1252 to match
  // PlainText. Text it cannot convert gives nullopt.
  const auto expected =
      Utf8ToCp1252(ReplaceAll(ReadFile(FileOf(document, "expected.txt")), "\n", "\r\n"));
  ASSERT_TRUE(expected.has_value()) << "expected.txt is not UTF-8";
  const std::string intact = PlainText(LoadBook(FileOf(document, "intact.rtf")).document);
  // The intact file must match exactly first, so a failure in a damaged case points to the damage
  // and not to the document.
  ASSERT_EQ(intact, *expected) << "the intact document itself";

  const std::string damaged = PlainText(LoadBook(FileOf(document, damage + ".rtf")).document);
  // No leftover \rtf control word may reach the plain text.
  EXPECT_EQ(damaged.find("\\rtf"), std::string::npos) << Cp1252ToUtf8(damaged);
  const auto intactWords = Words(intact);
  const int found = CountFound(intactWords, Words(damaged));
  // At least 95% of the intact words must survive, checked with integer products to avoid rounding
  // a ratio: 200 words need 190 found.
  EXPECT_GE(found * 100, Count(intactWords) * 95)
      << found << " of " << Count(intactWords) << " words\n"
      << Cp1252ToUtf8(damaged);
}

// DamagedFiles runs when the tests are registered, so the data folder is read before any test
// runs. Each case is named document_damage.
INSTANTIATE_TEST_SUITE_P(Damaged, RtfDamagedTest, testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) {
                           return info.param.document + "_" + info.param.damage;
                         });

}  // namespace
}  // namespace tarnwell
