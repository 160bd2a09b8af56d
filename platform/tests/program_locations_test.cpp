/*
 * Tests where the reader keeps its settings file, whether the folders it uses are writable, and
 * where it finds books, installed data and companion programs. ChooseSettingsLocation is first
 * tested purely through table rows. InspectProgramFolder, IsWritableFolder, PrepareSettingsFolder
 * and the finders are then tested against real folders built in a scratch folder. Tests that
 * depend on permission bits run their checks through RunAsOrdinaryUser, with each step returning a
 * distinct nonzero code so that a failure shows which check broke.
 */
#include "platform/program_locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

using test::RunAsOrdinaryUser;

// Gives a path's permission bits, including setuid, setgid and sticky, or 0 when stat fails; a
// folder made with 0700 reads back as 0700 whatever its type bits.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A fresh folder that every user may enter and write in, removed at the end.
class ProgramLocationsTest : public testing::Test {
 protected:
  // Everyone may write here, so an ordinary user can create folders in it inside
  // RunAsOrdinaryUser.
  const test::TestFolder scratch_{"locations", test::FolderAccess::kEveryoneWrites};
  // Declared after scratch_, so the folder exists before its path is read here.
  const fs::path folder_ = scratch_.path();
};

struct ChoiceCase {
  const char* name;
  bool writable;
  bool holdsSettingsFile;
  bool inBuildTree;
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> home;
  std::string expectedFile;
  bool expectedCreatesFolder;
};

void PrintTo(const ChoiceCase& row, std::ostream* out) {
  *out << row.name;
}

class SettingsChoice : public testing::TestWithParam<ChoiceCase> {};

// The first brace describes a program folder as the row sets it, and the second gives the config
// home and home values, either of which may be unset.
TEST_P(SettingsChoice, PicksTheFileForTheRun) {
  const ChoiceCase& row = GetParam();
  const SettingsLocation location = ChooseSettingsLocation(
      {"/opt/reader/bin/tarnwell.INI", row.writable, row.holdsSettingsFile, row.inBuildTree},
      {row.xdgConfigHome, row.home});
  EXPECT_EQ(location.file, fs::path(row.expectedFile));
  EXPECT_EQ(location.createsFolder, row.expectedCreatesFolder);
}

constexpr char kBeside[] = "/opt/reader/bin/tarnwell.INI";
constexpr char kConfigHome[] = "/home/ann/.cfg/tarnwell/tarnwell.INI";

// The settings stay beside the executable only when its folder is writable and either holds a
// settings file or is a build tree. Otherwise they go under the config home in
// tarnwell/tarnwell.INI, and that folder is created on the first write. An unset, empty or
// relative config home falls back to home/.config. If home is not absolute either, the file stays
// beside the executable and no folder is created.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsChoice,
    testing::Values(ChoiceCase{"BuildTreeKeepsItBesideTheExecutable", true, false, true,
                               "/home/ann/.cfg", "/home/ann", kBeside, false},
                    ChoiceCase{"ACopyWithItsOwnSettingsFileKeepsItBeside", true, true, false,
                               "/home/ann/.cfg", "/home/ann", kBeside, false},
                    // Root may write in /usr/bin: that alone does not make it the program's own.
                    ChoiceCase{"AWritableInstalledFolderIsLeftAlone", true, false, false,
                               "/home/ann/.cfg", "/home/ann", kConfigHome, true},
                    ChoiceCase{"AnUnwritableBuildTreeIsLeftAlone", false, false, true,
                               "/home/ann/.cfg", "/home/ann", kConfigHome, true},
                    ChoiceCase{"AnUnwritableSettingsFileBesideIsLeftAlone", false, true, false,
                               "/home/ann/.cfg", "/home/ann", kConfigHome, true},
                    ChoiceCase{"XdgConfigHome", false, false, false, "/home/ann/.cfg", "/home/ann",
                               kConfigHome, true},
                    ChoiceCase{"XdgConfigHomeUnsetMeansDotConfig", false, false, false,
                               std::nullopt, "/home/ann", "/home/ann/.config/tarnwell/tarnwell.INI",
                               true},
                    ChoiceCase{"XdgConfigHomeEmptyMeansDotConfig", false, false, false, "",
                               "/home/ann", "/home/ann/.config/tarnwell/tarnwell.INI", true},
                    ChoiceCase{"RelativeXdgConfigHomeIsIgnored", false, false, false, "cfg",
                               "/home/ann", "/home/ann/.config/tarnwell/tarnwell.INI", true},
                    ChoiceCase{"NoUsableHomeKeepsItBesideTheExecutable", false, false, false, "cfg",
                               "home", kBeside, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// What the choice is told about a folder on disk.
struct ProgramFolderCase {
  // Names the row's test.
  const char* name;
  // "build" means the cache two levels above the program's folder, build/tools/export.
  const char* cacheAt;   // where a CMakeCache.txt lies, relative to the test's folder; "" none
  bool cacheIsAFolder;   // a folder of that name is no build tree's cache
  const char* settings;  // what tarnwell.INI beside the program is: "", "file", "link", "fifo"
  bool expectedInBuildTree;
  // True for a regular file or a link to one, but not for a FIFO.
  bool expectedHoldsSettingsFile;
};

void PrintTo(const ProgramFolderCase& row, std::ostream* out) {
  *out << row.name;
}

class ProgramFolderOnDisk : public ProgramLocationsTest,
                            public testing::WithParamInterface<ProgramFolderCase> {};

// The program's folder is folder_/build/tools/export, and what lies around it is varied per row.
TEST_P(ProgramFolderOnDisk, TellsABuildTreeAndAnOwnSettingsFile) {
  const ProgramFolderCase& row = GetParam();
  const fs::path program = folder_ / "build" / "tools" / "export";
  fs::create_directories(program);
  // An empty cacheAt means the row has no cache file at all.
  if (*row.cacheAt != '\0') {
    const fs::path cache = folder_ / row.cacheAt / "CMakeCache.txt";
    fs::create_directories(cache.parent_path());
    if (row.cacheIsAFolder) {
      fs::create_directories(cache);
    } else {
      test::WriteFile(cache, "CMAKE_BUILD_TYPE:STRING=Release\n");
    }
  }
  const fs::path settings = program / "tarnwell.INI";
  const std::string kind = row.settings;
  if (kind == "file") test::WriteFile(settings, "[Metrics]\n");
  if (kind == "link") {
    test::WriteFile(folder_ / "elsewhere.INI", "[Metrics]\n");
    fs::create_symlink(folder_ / "elsewhere.INI", settings);
  }
  if (kind == "fifo") test::MakeSpecialFile(test::SpecialFile::kFifo, settings);

  // It is given the settings file's path, not the folder, and must report that path back
  // unchanged.
  const ProgramFolder found = InspectProgramFolder(settings);
  EXPECT_EQ(found.settingsFile, settings);
  // The test made the folder itself, so it must be writable in every row.
  EXPECT_TRUE(found.writable);
  EXPECT_EQ(found.inBuildTree, row.expectedInBuildTree);
  EXPECT_EQ(found.holdsSettingsFile, row.expectedHoldsSettingsFile);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramFolderOnDisk,
    testing::Values(
        ProgramFolderCase{"InstalledPrefix", "", false, "", false, false},
        ProgramFolderCase{"CacheInTheProgramsFolder", "build/tools/export", false, "", true, false},
        ProgramFolderCase{"CacheTwoFoldersUp", "build", false, "", true, false},
        ProgramFolderCase{"CacheBesideTheBuildTreeIsNotAbove", "build/app", false, "", false,
                          false},
        ProgramFolderCase{"AFolderNamedLikeTheCache", "build", true, "", false, false},
        ProgramFolderCase{"OwnSettingsFile", "", false, "file", false, true},
        ProgramFolderCase{"OwnSettingsFileThroughALink", "", false, "link", false, true},
        ProgramFolderCase{"AFifoIsNoSettingsFile", "", false, "fifo", false, false}),
    [](const testing::TestParamInfo<ProgramFolderCase>& info) { return info.param.name; });

// The tests themselves run from the build tree, as scripts/run.sh runs the
// reader: their settings stay beside them.
TEST(ChooseSettingsLocation, TheBuildTreeKeepsItsSettingsBesideTheExecutable) {
  // With no arguments it must land on the same path SettingsFilePath gives, without creating a
  // folder.
  const SettingsLocation location = ChooseSettingsLocation();
  EXPECT_EQ(location.file, SettingsFilePath());
  EXPECT_FALSE(location.createsFolder);
}

// Runs as an ordinary user because write bits do not restrict root, which would find the 0555
// folder writable.
TEST_F(ProgramLocationsTest, AFolderIsWritableOnlyWhenItsBitsAllowThisUser) {
  const fs::path open = folder_ / "open";
  const fs::path closed = folder_ / "closed";
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              // 10 marks a failure to set up the folders, not a wrong answer.
              if (mkdir(open.c_str(), 0755) != 0 || mkdir(closed.c_str(), 0555) != 0) return 10;
              if (!IsWritableFolder(open)) return 1;
              if (IsWritableFolder(closed)) return 2;
              if (IsWritableFolder(folder_ / "missing")) return 3;
              return 0;
            }),
            0);
}

// An installed copy, as an ordinary user: the folder beside the executable is
// not the user's, so the settings go under the config home, whose folder is
// made with the first write and read back from there.
TEST_F(ProgramLocationsTest, AnUnwritableProgramFolderSendsTheSettingsToTheConfigHome) {
  // The folder is made by the test's own user, and the chmod below keeps the ordinary user from
  // writing in it.
  const fs::path program = folder_ / "bin";
  fs::create_directory(program);
  // Root's folder for "nobody"; for any other user, a folder of their own that
  // they may not write in.
  chmod(program.c_str(), geteuid() == 0 ? 0755 : 0555);
  const fs::path configHome = folder_ / "config";
  // Every check runs as the ordinary user, so the folders created and their modes are that user's.
  const int outcome = RunAsOrdinaryUser([&] {
    const SettingsLocation location = ChooseSettingsLocation(
        InspectProgramFolder(program / "tarnwell.INI"), {configHome.string(), std::nullopt});
    if (location.file != configHome / "tarnwell" / "tarnwell.INI") return 1;
    if (fs::exists(configHome)) return 2;  // nothing is made before a write
    // A false result means the folder was prepared without error.
    if (PrepareSettingsFolder(location)) return 3;
    // The value is read back through a second IniFile on the same path, so it must have reached
    // the disk.
    IniFile settings(location.file);
    settings.WriteInteger("Metrics", "Left", 42);
    if (IniFile(location.file).ReadInteger("Metrics", "Left", 0) != 42) return 4;
    if (fs::exists(program / "tarnwell.INI")) return 5;
    // Private to the user, as the base-directory convention asks.
    if (ModeOf(configHome) != 0700 || ModeOf(configHome / "tarnwell") != 0700) return 6;
    return 0;
  });
  EXPECT_EQ(outcome, 0);
}

// Only the tarnwell folder that PrepareSettingsFolder creates gets 0700. An existing config home
// keeps its 0755, and a second call succeeds without changing anything.
TEST_F(ProgramLocationsTest, AnExistingConfigHomeKeepsItsMode) {
  const fs::path configHome = folder_ / "config";
  fs::create_directory(configHome);
  fs::permissions(configHome, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  // The second argument marks a location whose folder is created on the first write.
  const SettingsLocation location(configHome / "tarnwell" / "tarnwell.INI", true);
  EXPECT_FALSE(PrepareSettingsFolder(location));
  EXPECT_EQ(ModeOf(configHome), 0755u);
  EXPECT_EQ(ModeOf(configHome / "tarnwell"), 0700u);
  EXPECT_FALSE(PrepareSettingsFolder(location)) << "a second write finds the folder there";
}

TEST_F(ProgramLocationsTest, AFileBesideTheExecutableNeverMakesAFolder) {
  // Without that flag, preparing must succeed and leave the missing folder uncreated.
  const SettingsLocation location(folder_ / "no such folder" / "tarnwell.INI");
  EXPECT_FALSE(PrepareSettingsFolder(location));
  EXPECT_FALSE(fs::exists(folder_ / "no such folder"));
}

TEST_F(ProgramLocationsTest, AConfigHomeThatIsAFileMakesTheWriteFail) {
  test::WriteFile(folder_ / "config", "not a folder");
  const SettingsLocation location(folder_ / "config" / "tarnwell" / "tarnwell.INI", true);
  // A plain file where the config home should be gives not_a_directory, and a write through
  // IniFile then throws IniWriteError.
  EXPECT_EQ(PrepareSettingsFolder(location), std::errc::not_a_directory);
  IniFile settings(location.file);
  EXPECT_THROW(settings.WriteInteger("Metrics", "Left", 1), IniWriteError);
}

struct BookCase {
  const char* name;
  bool inCurrentFolder;
  bool danglingLinkInCurrentFolder;
  bool inDataFolder;
  const char* expected;  // "current", "data" or "name"
};

void PrintTo(const BookCase& row, std::ostream* out) {
  *out << row.name;
}

class BookLookup : public ProgramLocationsTest, public testing::WithParamInterface<BookCase> {};

// The current directory is switched to current for the lookup and restored straight after, since
// FindBookFile starts from it.
TEST_P(BookLookup, OpensTheCurrentFolderFirstThenTheInstalledCopy) {
  const BookCase& row = GetParam();
  const fs::path current = folder_ / "current";
  const fs::path data = folder_ / "share" / "tarnwell";
  fs::create_directories(current);
  fs::create_directories(data);
  const fs::path book = "The Voyage of Jasper Tarnwell.rtf";
  if (row.inCurrentFolder) test::WriteFile(current / book, "{\\rtf1 here}");
  if (row.danglingLinkInCurrentFolder) fs::create_symlink(folder_ / "gone.rtf", current / book);
  if (row.inDataFolder) test::WriteFile(data / book, "{\\rtf1 installed}");

  const fs::path previous = fs::current_path();
  fs::current_path(current);
  const fs::path found = FindBookFile(book, data);
  fs::current_path(previous);

  const std::string expected = row.expected;
  // A book found in the current folder and a book found nowhere both expect the bare name as
  // given, while only an installed book gets the data folder's path.
  EXPECT_EQ(found, expected == "data" ? data / book : book);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BookLookup,
    testing::Values(BookCase{"OnlyInTheCurrentFolder", true, false, false, "current"},
                    BookCase{"OnlyInstalled", false, false, true, "data"},
                    BookCase{"BothTheCurrentFolderWins", true, false, true, "current"},
                    BookCase{"NeitherGivesTheNameAsItStands", false, false, false, "name"},
                    BookCase{"ADanglingLinkIsNotABook", false, true, true, "data"}),
    [](const testing::TestParamInfo<BookCase>& info) { return info.param.name; });

// /proc/self/exe links to the running test binary. For /x/bin/prog the expected folder is
// /x/share/tarnwell.
TEST(InstalledDataFolder, LiesBesideTheExecutablesFolderUnderShare) {
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(InstalledDataFolder(), executable.parent_path().parent_path() / "share" / "tarnwell");
}

// A companion program is found beside the program, then in ../bin (an
// installation), then in ../tools (the build folder); only an executable counts.
struct CompanionCase {
  const char* name;
  // A trailing "/" makes the entry a folder instead of a file.
  std::vector<std::string> files;  // under the folder; "-" first: not executable
  std::string found;               // "" for none
};

void PrintTo(const CompanionCase& c, std::ostream* os) {
  *os << c.name;
}

// The search starts at app, and the first executable regular file found wins: beside the program,
// then bin, then tools.
const CompanionCase kCompanionCases[] = {
    {"Beside", {"app/tarnwell-export", "bin/tarnwell-export"}, "app/tarnwell-export"},
    {"InBin", {"bin/tarnwell-export", "tools/tarnwell-export"}, "bin/tarnwell-export"},
    {"InTheBuildsTools", {"tools/tarnwell-export"}, "tools/tarnwell-export"},
    {"None", {}, ""},
    {"NotExecutable", {"-app/tarnwell-export"}, ""},
    {"AFolderOfThatName", {"app/tarnwell-export/"}, ""},
};

class CompanionProgramTest : public testing::TestWithParam<CompanionCase> {};

TEST_P(CompanionProgramTest, FoundBesideThenInBinThenInTheBuildsTools) {
  const test::TestFolder root{"companions"};
  fs::create_directories(root.path() / "app");
  // Taken by value because the "-" marker is erased from the copy.
  for (std::string file : GetParam().files) {
    const bool executable = !file.starts_with('-');
    if (!executable) file.erase(0, 1);
    const fs::path path = root.path() / file;
    if (file.ends_with('/')) {
      fs::create_directories(path);
      continue;
    }
    fs::create_directories(path.parent_path());
    test::WriteFile(path, "#!/bin/sh\n");
    // owner_read alone leaves the script without execute permission, so it must not be found.
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  const auto found = FindCompanionProgram(root.path() / "app", "tarnwell-export");
  if (GetParam().found.empty()) {
    // The streamed message is evaluated only when the check fails, which is when found holds a
    // value.
    EXPECT_FALSE(found.has_value()) << *found;
  } else {
    ASSERT_TRUE(found.has_value());
    // The result is compared with the normal form of the path, so a match reached through app/..
    // must come back as root/bin or root/tools.
    EXPECT_EQ(*found, (root.path() / GetParam().found).lexically_normal());
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, CompanionProgramTest, testing::ValuesIn(kCompanionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
