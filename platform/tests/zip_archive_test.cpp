#include "platform/zip_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/book_loader.h"
#include "testing/zip_builder.h"

namespace tarnwell {
namespace {

constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

using test::MakeZip;
using test::ZipEntry;

// The message of the BookLoadError that `read` throws; "" when it throws none.
std::string FailureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const BookLoadError& error) {
    return error.what();
  }
  return "";
}

TEST(ZipArchive, ReadsEntriesByName) {
  const std::string bytes = MakeZip({{"mimetype", "application/epub+zip", false},
                                     {"OEBPS/Text/One.xhtml", "<p>one</p>"},
                                     {"empty", ""}});
  ZipArchive zip(bytes);
  EXPECT_EQ(zip.Read("mimetype"), "application/epub+zip");
  EXPECT_EQ(zip.Read("OEBPS/Text/One.xhtml"), "<p>one</p>");
  EXPECT_EQ(zip.Read("empty"), "");
  EXPECT_TRUE(zip.Contains("empty"));
  // Books packed where case does not matter name their files carelessly.
  EXPECT_EQ(zip.Read("oebps/text/one.xhtml"), "<p>one</p>");
  EXPECT_EQ(zip.Read("OEBPS/Text/Two.xhtml"), std::nullopt);
  EXPECT_FALSE(zip.Contains("OEBPS/Text"));
  EXPECT_EQ(zip.Read(std::string("mimetype\0x", 10)), std::nullopt);
  EXPECT_EQ(zip.Read(""), std::nullopt);
}

// Only a name in the archive is ever looked up, so one that would climb out of
// a folder on disk is just a name.
TEST(ZipArchive, AnEntryNamedOutsideIsOnlyAName) {
  const std::string bytes = MakeZip({{"../escape.txt", "outside"}, {"/etc/hostname", "host"}});
  ZipArchive zip(bytes);
  EXPECT_EQ(zip.Read("../escape.txt"), "outside");
  EXPECT_EQ(zip.Read("/etc/hostname"), "host");
  EXPECT_EQ(zip.Read("escape.txt"), std::nullopt);
}

struct DamageCase {
  const char* name;
  std::function<std::string()> bytes;
  std::string expected;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class ZipDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Damage shows when the archive is opened or when the damaged entry is read.
TEST_P(ZipDamageTest, SaysWhatIsWrong) {
  const std::string bytes = GetParam().bytes();
  EXPECT_EQ(FailureOf([&] {
              ZipArchive zip(bytes);
              zip.Read("chapter.xhtml");
            }),
            GetParam().expected);
}

std::string ChapterZip(bool compressed) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<p>Line " + std::to_string(i) + " of the chapter.</p>\n";
  return MakeZip(
      {{"mimetype", "application/epub+zip", false}, {"chapter.xhtml", text, compressed}});
}

// Flips a byte in the middle of the entry's data, which lies after its name
// in the local header.
std::string WithDataByteFlipped(std::string bytes) {
  const auto data = bytes.find("chapter.xhtml") + 13 + 200;
  bytes[data] = static_cast<char>(bytes[data] ^ 0x55);
  return bytes;
}

const DamageCase kDamageCases[] = {
    {"NotAZip", [] { return std::string("PK\x03\x04 but nothing more of a ZIP archive", 40); },
     "it is not a ZIP archive that can be read (damaged or cut short)"},
    {"CutInHalf",
     [] {
       const auto b = ChapterZip(true);
       return b.substr(0, b.size() / 2);
     },
     "it is not a ZIP archive that can be read (damaged or cut short)"},
    {"DeflatedDataDamaged", [] { return WithDataByteFlipped(ChapterZip(true)); },
     "chapter.xhtml is damaged (its compressed data is broken)"},
    {"StoredDataDamaged", [] { return WithDataByteFlipped(ChapterZip(false)); },
     "chapter.xhtml is damaged (its checksum does not match)"},
    {"EncryptedEntry",
     [] {
       return MakeZip({{"chapter.xhtml", "<p>secret</p>", true, true}});
     },
     "This book is protected and cannot be read"},
    // A ZIP64 end record claiming billions of files in a few bytes.
    {"ClaimsBillionsOfFiles",
     [] {
       std::string bytes = ChapterZip(true);
       std::string record = "PK\x06\x06" + std::string(52, '\0');
       record[24 + 4] = 1;  // 2^32 entries on this disk
       record[32 + 4] = 1;  // and in all
       bytes.insert(bytes.size() - 22, record);
       return bytes;
     },
     "its ZIP container claims more files than a book can hold"},
};
INSTANTIATE_TEST_SUITE_P(Archives, ZipDamageTest, ::testing::ValuesIn(kDamageCases), kRowName);

struct LimitCase {
  const char* name;
  ZipLimits limits;
  std::vector<ZipEntry> entries;
  std::string expected;  // reading every entry in order
};
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class ZipLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ZipLimitTest, StopsAZipBombBeforeItExpands) {
  const std::string bytes = MakeZip(GetParam().entries);
  EXPECT_EQ(FailureOf([&] {
              ZipArchive zip(bytes, GetParam().limits);
              for (const ZipEntry& entry : GetParam().entries) zip.Read(entry.name);
            }),
            GetParam().expected);
}

ZipLimits Limits(std::uint64_t total, std::uint64_t entry, std::uint64_t entries = 100) {
  ZipLimits limits;
  limits.maxTotalBytes = total;
  limits.maxEntryBytes = entry;
  limits.maxEntries = entries;
  return limits;
}

const LimitCase kLimitCases[] = {
    // Eight megabytes of zeros deflate a thousand to one.
    {"PackedLikeABomb",
     ZipLimits{},
     {{"zeros.xhtml", std::string(8 << 20, '\0')}},
     "zeros.xhtml is packed more than 200 to 1, as zip bombs are"},
    // Small entries may pack as tightly as they like.
    {"SmallTightEntryIsFine", ZipLimits{}, {{"blank.xhtml", std::string(512 << 10, ' ')}}, ""},
    {"EntryTooLarge",
     Limits(1 << 20, 1000),
     {{"big.xhtml", std::string(1001, 'x'), false}},
     "big.xhtml expands to more than 0 MB, more than any book needs"},
    {"EntryAtItsLimit", Limits(1 << 20, 1000), {{"big.xhtml", std::string(1000, 'x'), false}}, ""},
    // Many entries, each harmless, add up: a bomb of overlapping entries
    // expands the same data again and again.
    {"TotalTooLarge",
     Limits(3 << 20, 2 << 20),
     {{"a", std::string(1 << 20, 'a'), false},
      {"b", std::string(1 << 20, 'b'), false},
      {"c", std::string(1 << 20, 'c'), false},
      {"d", std::string(1, 'd'), false}},
     "it expands to more than 3 MB, more than any book needs"},
    {"TooManyEntries",
     Limits(1 << 20, 1 << 20, 2),
     {{"a", "a"}, {"b", "b"}, {"c", "c"}},
     "its ZIP container holds more files than a book can hold"},
};
INSTANTIATE_TEST_SUITE_P(Archives, ZipLimitTest, ::testing::ValuesIn(kLimitCases), kRowName);

}  // namespace
}  // namespace tarnwell
