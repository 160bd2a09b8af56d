// Where the reader finds its book, its companion programs and its settings
// file, whether it runs from its build folder, from a copy of its own, or
// installed under a prefix.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace tarnwell {

// The settings file used for the whole run.
struct SettingsLocation {
  // Implicit, so that a plain path names a file whose folder already exists.
  SettingsLocation(std::filesystem::path settingsFile, bool inConfigHome = false)
      : file(std::move(settingsFile)), createsFolder(inConfigHome) {}

  std::filesystem::path file;
  // True under the user's config home: the folder is made at the first write.
  bool createsFolder;
};

// What the choice of the settings file reads from the environment.
struct ConfigEnvironment {
  std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
  std::optional<std::string> home;           // $HOME, else the user's home from the password file
};

// What the choice of the settings file knows of the executable's folder.
struct ProgramFolder {
  std::filesystem::path settingsFile;  // the settings file's path in that folder
  bool writable = false;               // this process may create files there
  bool holdsSettingsFile = false;      // a settings file (or a link to one) is already there
  bool inBuildTree = false;            // the folder lies in a build tree (IsInBuildTree)
};

// The settings file for a run. Beside the executable when the program does
// not run from an installed prefix: its folder is writable and either already
// holds a settings file (a copy of its own, made so by the user) or lies in a
// build tree. Otherwise a file of the same name in <config home>/tarnwell,
// where the config home is $XDG_CONFIG_HOME when that is an absolute path and
// $HOME/.config otherwise; with neither usable, beside the executable. A
// writable program folder alone is not enough: root may write in /usr/bin.
// Never fails.
SettingsLocation ChooseSettingsLocation(const ProgramFolder& programFolder,
                                        const ConfigEnvironment& environment);

// The choice above for this process: the executable's settings file, its
// folder as found on disk (writability with this process's effective ids),
// and the real environment. Throws std::filesystem::filesystem_error when the
// executable's path cannot be read.
SettingsLocation ChooseSettingsLocation();

// The reader's settings as a companion program beside it finds them: the
// choice above for "tarnwell.INI" in this executable's folder. Throws
// std::filesystem::filesystem_error when the executable's path cannot be read.
SettingsLocation ReaderSettingsLocation();

// The folder of `settingsFile` as found on disk, for the choice above. Never
// fails.
ProgramFolder InspectProgramFolder(const std::filesystem::path& settingsFile);

// True when `folder` or one of the folders above it holds a CMakeCache.txt,
// as a build tree's top does and an installed prefix never does. Never fails.
bool IsInBuildTree(const std::filesystem::path& folder);

// True when this process may create files in `folder` (effective ids; a
// read-only file system counts as not writable). Never fails.
bool IsWritableFolder(const std::filesystem::path& folder);

// Before a write: makes the folder of a settings file under the config home,
// with any missing parents, each with mode 0700; folders that exist are left
// as they are. Does nothing for a file beside the executable. Returns the
// system's error; the write that follows then reports the file as unwritable.
std::error_code PrepareSettingsFolder(const SettingsLocation& location);

// <executable's folder>/../share/tarnwell (as installed, relative to the
// executable, never a fixed prefix); empty when the executable's path cannot
// be read. Never fails.
std::filesystem::path InstalledDataFolder();

// The file the book is opened from: `name` in the current folder when it is
// there; else <dataFolder>/<name> when that is there; else `name`, so that the
// failing open names the book as given. Never fails.
std::filesystem::path FindBookFile(const std::filesystem::path& name,
                                   const std::filesystem::path& dataFolder);

// The companion program `name` (such as tarnwell-export) of a program whose
// executable lies in `programFolder`: beside it (an installation's bin
// folder), else in ../bin, else in ../tools (the build folder, where app/ and
// tools/ stand side by side). nullopt when none of them holds an executable of
// that name. Never fails.
std::optional<std::filesystem::path> FindCompanionProgram(
    const std::filesystem::path& programFolder, std::string_view name);

}  // namespace tarnwell
