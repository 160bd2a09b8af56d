#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini_text.h"
#include "platform/settings_values.h"
#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/hang_guard.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::RunInChild;
using test::WriteFile;

class IniFileTest : public testing::Test {
 protected:
  // Runs `write` in a child whose files may grow to `bytes` at most, as on a
  // full disk. 0 when it failed with the exact message for the settings file;
  // 2 for another message, 3 when it did not fail, 4 when the limit could not
  // be set.
  int WriteUnderSizeLimit(rlim_t bytes, const std::function<void()>& write) {
    return RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
      try {
        write();
      } catch (const IniWriteError& error) {
        return std::string(error.what()) == "Unable to write to " + path_.string() ? 0 : 2;
      }
      return 3;
    });
  }

  // Nothing but the settings file itself: no temporary file left behind.
  void ExpectOnlyTheSettingsFile() {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      EXPECT_EQ(entry.path(), path_) << "left behind: " << entry.path();
    }
  }

  // "nobody" must reach the folder in some tests.
  const test::TestFolder scratch_{"ini", test::FolderAccess::kEveryoneWrites};
  const fs::path folder_ = scratch_.path();
  const fs::path path_ = folder_ / "Tarnwell.INI";
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("Bookmarks", "LastChapter", 1), 1);
  EXPECT_FALSE(fs::exists(path_)) << "reading must not create the file";
  ini.WriteInteger("Metrics", "Left", 122);
  ini.WriteInteger("Metrics", "Top", -84);
  ini.WriteInteger("Bookmarks", "LastChapter", 0);
  EXPECT_EQ(ReadFile(path_),
            "[Metrics]\r\nLeft=122\r\nTop=-84\r\n[Bookmarks]\r\nLastChapter=0\r\n");
  EXPECT_EQ(IniFile(path_).ReadInteger("metrics", "TOP", 0), -84);
  EXPECT_EQ(IniFile(path_).ReadInteger("Bookmarks", "LastChapter", 1), 0);
  ExpectOnlyTheSettingsFile();
}

TEST_F(IniFileTest, TextValuesStayOnTheirLineAndReadBackTrimmed) {
  IniUpdate update(path_);
  update.WriteString("Speech", "Voice", "en-us+f3");
  update.WriteString("Speech", "Note", "two\r\nlines");
  update.Commit();
  EXPECT_EQ(ReadFile(path_), "[Speech]\r\nVoice=en-us+f3\r\nNote=two  lines\r\n");
  WriteFile(path_, "[Speech]\nVoice =  \"en+m3\"  \n");
  const IniFile ini(path_);
  EXPECT_EQ(ini.ReadString("speech", "VOICE", "none"), "en+m3");
  EXPECT_EQ(ini.ReadString("Speech", "Rate", "none"), "none");
  EXPECT_EQ(IniFile(folder_ / "missing.INI").ReadString("Speech", "Voice", "none"), "none");
}

TEST_F(IniFileTest, WriteKeepsEveryOtherByteOfAHandEditedFile) {
  const std::string before =
      "; written by hand\n[Metrics]\nLeft = 0x10   ; hex\nTop=5\n\n"
      "[Extra]\r\nName=Caf\xE9\r\n   \r\n[Bookmarks]\nLine=1";
  WriteFile(path_, before);
  IniFile ini(path_);
  ini.WriteInteger("Metrics", "Top", 2147483647);
  ini.WriteInteger("Bookmarks", "Cursor", -2147483647 - 1);
  EXPECT_EQ(ReadFile(path_),
            "; written by hand\n[Metrics]\nLeft = 0x10   ; hex\nTop=2147483647\r\n\n"
            "[Extra]\r\nName=Caf\xE9\r\n   \r\n[Bookmarks]\nLine=1\r\nCursor=-2147483648\r\n");
  EXPECT_EQ(ini.ReadInteger("Metrics", "Left", 3), 3) << "a comment after a value spoils it";
  EXPECT_EQ(ini.ReadInteger("Bookmarks", "Line", 0), 1);
}

TEST_F(IniFileTest, WriteKeepsPermissionsAndSymbolicLinks) {
  const fs::path real = folder_ / "real.ini";
  WriteFile(real, "[M]\r\nLeft=1\r\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, path_);
  IniFile(path_).WriteInteger("M", "Left", 2);
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFile(real), "[M]\r\nLeft=2\r\n");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFileTest, UnreadableFileReadsDefaultsAndIsNotOverwritten) {
  WriteFile(path_, "[M]\r\nLeft=1\r\n");
  fs::permissions(path_, fs::perms::none);
  const int status = test::RunAsOrdinaryUser([&] {
    IniFile ini(path_);
    if (ini.ReadInteger("M", "Left", 5) != 5) return 1;
    try {
      ini.WriteInteger("M", "Top", 2);
    } catch (const IniWriteError& error) {
      return std::string(error.what()) == "Unable to write to " + path_.string() ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
  fs::permissions(path_, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(path_), "[M]\r\nLeft=1\r\n");
}

// A refused write names the file's full path, even when it was given relative.
TEST_F(IniFileTest, WriteToReadOnlyFolderGivesExactMessage) {
  WriteFile(path_, "[M]\r\nLeft=1\r\n");
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  const int status = test::RunAsOrdinaryUser([&] {
    if (chdir(folder_.c_str()) != 0) return 4;
    IniFile ini("Tarnwell.INI");
    try {
      ini.WriteInteger("M", "Left", 2);
    } catch (const IniWriteError& error) {
      return std::string(error.what()) == "Unable to write to " + path_.string() ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(path_), "[M]\r\nLeft=1\r\n");
  ExpectOnlyTheSettingsFile();
}

TEST_F(IniFileTest, WriteToMissingFolderOrDirectoryGivesExactMessage) {
  for (const fs::path& target : {folder_ / "missing" / "Tarnwell.INI", folder_}) {
    try {
      IniFile(target).WriteInteger("M", "Left", 2);
      ADD_FAILURE() << "no error for " << target;
    } catch (const IniWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + target.string());
    }
  }
}

// A full disk, simulated with a file-size limit: the old file stays whole.
TEST_F(IniFileTest, FullDiskLeavesOldFileAndGivesExactMessage) {
  const std::string before = "[M]\r\nLeft=1\r\n" + std::string(8192, ';') + "\r\n";
  WriteFile(path_, before);
  EXPECT_EQ(WriteUnderSizeLimit(4096, [&] { IniFile(path_).WriteInteger("M", "Left", 2); }), 0);
  EXPECT_EQ(ReadFile(path_), before);
  ExpectOnlyTheSettingsFile();
}

// A writer killed at a random moment, many times over: every state of the file
// on disk is one that some complete write produced.
TEST_F(IniFileTest, WriterKilledMidWriteLeavesAWholeFile) {
  // A large file makes each write long enough to be interrupted inside it; the
  // pauses span several writes, each flushed to disk.
  const std::string padding = "; " + std::string(200000, 'x') + "\r\n";
  WriteFile(path_, "[Pad]\r\n" + padding + "[Bookmarks]\r\nCursor=0\r\n");
  std::mt19937 random(12345);
  std::int32_t largestSeen = 0;
  for (int round = 0; round < 150; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      IniFile ini(path_);
      for (std::int32_t value = 1;; ++value) ini.WriteInteger("Bookmarks", "Cursor", value);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 50000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const std::string text = ReadFile(path_);
    ASSERT_TRUE(text.starts_with("[Pad]\r\n" + padding + "[Bookmarks]\r\nCursor="))
        << "round " << round << ": torn file of " << text.size() << " bytes";
    ASSERT_TRUE(text.ends_with("\r\n")) << "round " << round;
    const auto cursor = ParseSettingsInteger(*FindIniValue(text, "Bookmarks", "Cursor"));
    ASSERT_TRUE(cursor.has_value()) << "round " << round;
    largestSeen = std::max(largestSeen, *cursor);
  }
  EXPECT_GT(largestSeen, 0) << "the writer never completed a write; the test proved nothing";
  // The next write clears away what the killed writers left behind.
  IniFile(path_).WriteInteger("Bookmarks", "Cursor", -1);
  ExpectOnlyTheSettingsFile();
}

// What a close writes, in its order.
void QueueClose(IniUpdate& update) {
  update.WriteInteger("Metrics", "Left", -2000);
  update.WriteInteger("Metrics", "Top", 37);
  update.WriteInteger("Bookmarks", "Line", 12);
  update.WriteInteger("Bookmarks", "Cursor", 3456);
  update.WriteInteger("Bookmarks", "LastVoice", 0);
  update.WriteInteger("Bookmarks", "LastChapter", 7);
}

struct StartingText {
  const char* name;
  const char* text;  // nullptr: no file
};

constexpr StartingText kStartingTexts[] = {
    {"NoFile", nullptr},
    {"EmptyFile", ""},
    {"BookmarksFirst", "[Bookmarks]\r\nCursor=1\r\n[Metrics]\r\nLeft=5\r\n"},
    {"HandEdited", "; mine\n[metrics]\ntop = 0x10\n\n[Other]\nLeft=1\n[BOOKMARKS]\nlastchapter=2"},
};

class IniUpdateTest : public IniFileTest, public testing::WithParamInterface<StartingText> {};

// One replacement, and the very text that the writes one by one would leave.
TEST_P(IniUpdateTest, LeavesWhatItsWritesOneByOneLeave) {
  const fs::path oneByOne = folder_ / "one by one.INI";
  if (GetParam().text) {
    WriteFile(path_, GetParam().text);
    WriteFile(oneByOne, GetParam().text);
  }
  IniUpdate update(path_);
  QueueClose(update);
  EXPECT_EQ(ReadFile(path_), GetParam().text ? GetParam().text : "") << "written before Commit";
  update.Commit();

  IniFile ini(oneByOne);
  ini.WriteInteger("Metrics", "Left", -2000);
  ini.WriteInteger("Metrics", "Top", 37);
  ini.WriteInteger("Bookmarks", "Line", 12);
  ini.WriteInteger("Bookmarks", "Cursor", 3456);
  ini.WriteInteger("Bookmarks", "LastVoice", 0);
  ini.WriteInteger("Bookmarks", "LastChapter", 7);
  EXPECT_EQ(ReadFile(path_), ReadFile(oneByOne));
}

INSTANTIATE_TEST_SUITE_P(StartingTexts, IniUpdateTest, testing::ValuesIn(kStartingTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails part of the way (here the disk fills up) leaves the file
// as it was: not one of the queued keys reaches it.
TEST_F(IniFileTest, AnUpdateThatCannotBeWrittenWritesNothing) {
  const std::string before = "[Metrics]\r\nLeft=1\r\nTop=2\r\n";
  WriteFile(path_, before);
  // Room for the new position, not for the bookmark after it.
  EXPECT_EQ(WriteUnderSizeLimit(before.size() + 8,
                                [&] {
                                  IniUpdate update(path_);
                                  QueueClose(update);
                                  update.Commit();
                                }),
            0);
  EXPECT_EQ(ReadFile(path_), before);
  ExpectOnlyTheSettingsFile();
}

// Programs that update one settings file at the same moment, each counting
// its own key and one key they share: a merge sees every write before it, so
// no count is lost, and the keys written plainly are all there.
TEST_F(IniFileTest, ConcurrentUpdatesLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kUpdates = 40;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        for (int update = 1; update <= kUpdates; ++update) {
          IniUpdate settings(path_);
          settings.WriteInteger("Own", "Writer" + std::to_string(writer), update);
          settings.WriteMerged([](const IniSnapshot& current, IniUpdate& writes) {
            writes.WriteInteger("Shared", "Count", current.ReadInteger("Shared", "Count", 0) + 1);
          });
          settings.Commit();
        }
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const IniFile settings(path_);
  EXPECT_EQ(settings.ReadInteger("Shared", "Count", 0), kWriters * kUpdates) << ReadFile(path_);
  for (int writer = 0; writer < kWriters; ++writer) {
    EXPECT_EQ(settings.ReadInteger("Own", "Writer" + std::to_string(writer), 0), kUpdates)
        << ReadFile(path_);
  }
  ExpectOnlyTheSettingsFile();
}

// Whatever else the settings path names is read as no file, without waiting
// on it, and refuses writes without being replaced.
struct SpecialCase {
  const char* name;
  test::SpecialFile kind;
};

constexpr SpecialCase kSpecialCases[] = {
    {"DeviceLink", test::SpecialFile::kDeviceLink},
    {"Fifo", test::SpecialFile::kFifo},
    {"Folder", test::SpecialFile::kFolder},
    {"DanglingLink", test::SpecialFile::kDanglingLink},
};

class IniSpecialFileTest : public IniFileTest, public testing::WithParamInterface<SpecialCase> {};

TEST_P(IniSpecialFileTest, ReadsAsDefaultsAndIsNeverReplaced) {
  test::MakeSpecialFile(GetParam().kind, path_);
  const std::string before = test::DescribeEntry(path_);
  {
    const test::HangGuard guard;  // a read that waits on a FIFO ends the test here
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Metrics", "Left", 7), 7);
    try {
      ini.WriteInteger("Metrics", "Left", 2);
      ADD_FAILURE() << "wrote to " << before;
    } catch (const IniWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path_.string());
    }
    IniUpdate update(path_);
    QueueClose(update);
    EXPECT_THROW(update.Commit(), IniWriteError);
  }
  EXPECT_EQ(test::DescribeEntry(path_), before);
}

INSTANTIATE_TEST_SUITE_P(SpecialFiles, IniSpecialFileTest, testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFilePath, IsTheExecutableWithIniExtension) {
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  const fs::path expected = executable.parent_path() / (executable.stem().string() + ".INI");
  const test::CurrentFolder elsewhere(fs::temp_directory_path());
  EXPECT_EQ(SettingsFilePath(), expected);
}

}  // namespace
}  // namespace tarnwell
