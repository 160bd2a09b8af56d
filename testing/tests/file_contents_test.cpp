/*
 * Checks that WriteFile and ReadFile carry bytes through unchanged, that a write replaces a longer
 * file whole, that a missing file reads as empty, and that a failed write throws
 * std::runtime_error naming the path.
 */
#include "testing/file_contents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

// Fixtures are code page 1252 text with CR LF and binary audio: nothing may
// be translated on the way.
TEST(FileContents, EveryByteValueRoundTripsUnchanged) {
  const TestFolder folder("file_contents");
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  // Line endings in each order and the byte 0x1a follow the 256 single bytes, so a text-mode
  // translation of any of them would change the read-back string.
  bytes += "\r\n\n\r\x1a";
  WriteFile(folder / "bytes", bytes);
  EXPECT_EQ(ReadFile(folder / "bytes"), bytes);
}

TEST(FileContents, WritingReplacesALongerFile) {
  const TestFolder folder("file_contents");
  WriteFile(folder / "text", "a much longer first version");
  WriteFile(folder / "text", "short");
  EXPECT_EQ(ReadFile(folder / "text"), "short");
}

TEST(FileContents, AMissingFileReadsAsNothing) {
  const TestFolder folder("file_contents");
  EXPECT_EQ(ReadFile(folder / "missing"), "");
}

TEST(FileContents, AFileThatCannotBeWrittenThrowsNamingIt) {
  const TestFolder folder("file_contents");
  // The folder in between is never made, so opening the file must fail.
  const auto path = folder / "no such folder" / "file";
  try {
    WriteFile(path, "x");
    FAIL() << "wrote into a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tarnwell::test
