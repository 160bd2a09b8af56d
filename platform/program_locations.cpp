/*
 * Chooses where the settings file lives and finds the book and companion executables on disk. The
 * no-argument ChooseSettingsLocation gathers facts through InspectProgramFolder and
 * TheEnvironment, then hands them to the overload that decides from those facts alone.
 * PrepareSettingsFolder must run before the first write to a location whose createsFolder is set.
 * Most file-system probes use error_code overloads, so a failing check counts as "not there"
 * instead of throwing; ReaderSettingsLocation and the chosen-location overload read the executable
 * path with the throwing overload.
 */
#include "platform/program_locations.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/file_io.h"
#include "platform/ini_file.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// Keeps an unset variable (nullopt) apart from one set to empty; callers such as HomeFolder and
// IsUsableFolder reject the empty value themselves.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// $HOME, else the home folder the password file gives this user.
std::optional<std::string> HomeFolder() {
  if (auto home = Variable("HOME"); home && !home->empty()) return home;
  // The reentrant lookup writes the entry's strings into this buffer; a nonzero return, such as
  // when they do not fit, ends in nullopt.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero return with found null means the password file has no entry for the effective user.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// Relative paths in the XDG variables are to be ignored.
bool IsUsableFolder(const std::optional<std::string>& folder) {
  // A set but empty value and a relative one such as "cfg" both fail, so ChooseSettingsLocation
  // falls through to the next source.
  return folder && !folder->empty() && fs::path(*folder).is_absolute();
}

fs::path ExecutableFolder() {
  std::error_code error;
  // On error the path is empty, which InstalledDataFolder reads as "cannot say".
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

ConfigEnvironment TheEnvironment() {
  return {Variable("XDG_CONFIG_HOME"), HomeFolder()};
}

bool IsThere(const fs::path& file) {
  std::error_code error;
  // The error_code overload turns a permission error into false instead of an exception.
  return fs::exists(file, error);
}

}  // namespace

SettingsLocation ChooseSettingsLocation(const ProgramFolder& programFolder,
                                        const ConfigEnvironment& environment) {
  const fs::path& besideExecutable = programFolder.settingsFile;
  // Example: a writable build folder under a CMakeCache.txt keeps the file beside the executable
  // even before one exists; /usr/bin for root is writable but neither holds the file nor lies in a
  // build tree, so it goes on to the config home.
  if (programFolder.writable && (programFolder.holdsSettingsFile || programFolder.inBuildTree)) {
    return besideExecutable;
  }
  fs::path configHome;
  if (IsUsableFolder(environment.xdgConfigHome)) {
    configHome = *environment.xdgConfigHome;
  } else if (IsUsableFolder(environment.home)) {
    configHome = fs::path(*environment.home) / ".config";
  } else {
    // With neither source usable the file stays beside the executable, with createsFolder false.
    return besideExecutable;
  }
  // Example: XDG_CONFIG_HOME unset, HOME=/home/u, settings file /opt/x/tarnwell.INI gives
  // /home/u/.config/<folder name>/tarnwell.INI, with createsFolder true.
  return {configHome / TARNWELL_FOLDER_NAME / besideExecutable.filename(), true};
}

SettingsLocation ChooseSettingsLocation() {
  return ChooseSettingsLocation(InspectProgramFolder(SettingsFilePath()), TheEnvironment());
}

SettingsLocation ReaderSettingsLocation() {
  // The throwing read_symlink overload: a failure propagates as filesystem_error.
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  return ChooseSettingsLocation(InspectProgramFolder(folder / "tarnwell.INI"), TheEnvironment());
}

ProgramFolder InspectProgramFolder(const fs::path& settingsFile) {
  const fs::path folder = settingsFile.parent_path();
  return {settingsFile, IsWritableFolder(folder),
          KindOfPath(settingsFile) == PathKind::kRegularFile, IsInBuildTree(folder)};
}

bool IsInBuildTree(const fs::path& folder) {
  std::error_code error;
  // Walks from the folder up to the root; if fs::absolute fails, the loop never runs and the
  // answer is false.
  for (fs::path at = fs::absolute(folder, error); !error && !at.empty(); at = at.parent_path()) {
    if (KindOfPath(at / "CMakeCache.txt") == PathKind::kRegularFile) return true;
    // The root's parent is the root itself, so without this break the loop would not end.
    if (at == at.root_path()) break;
  }
  return false;
}

bool IsWritableFolder(const fs::path& folder) {
  // AT_EACCESS checks with the effective ids; creating a file needs both write and search
  // permission on the folder.
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::error_code PrepareSettingsFolder(const SettingsLocation& location) {
  if (!location.createsFolder) return {};
  // The missing folders, innermost first, then made outermost first.
  std::vector<fs::path> missing;
  // Example: for /home/u/.config/t/tarnwell.INI with only /home/u present, missing holds
  // /home/u/.config/t and then /home/u/.config.
  for (fs::path folder = location.file.parent_path(); !folder.empty() && !IsThere(folder);
       folder = folder.parent_path()) {
    missing.push_back(folder);
    if (folder == folder.root_path()) break;
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    // EEXIST is accepted, since the folder may appear between the check and mkdir; the first other
    // failure stops the loop, and outer folders already made stay.
    if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
      return {errno, std::generic_category()};
    }
  }
  return {};
}

fs::path InstalledDataFolder() {
  const fs::path executableFolder = ExecutableFolder();
  if (executableFolder.empty()) return {};
  // lexically_normal folds ".." in the text without touching the disk.
  return (executableFolder / TARNWELL_DATA_FROM_BINARY).lexically_normal();
}

fs::path FindBookFile(const fs::path& name, const fs::path& dataFolder) {
  if (IsThere(name)) return name;
  if (!dataFolder.empty() && IsThere(dataFolder / name)) return dataFolder / name;
  return name;
}

std::optional<fs::path> FindCompanionProgram(const fs::path& programFolder, std::string_view name) {
  // The order sets precedence: beside the program, then ../bin, then ../tools.
  for (const char* folder : {".", "../bin", "../tools"}) {
    const fs::path candidate = (programFolder / folder / name).lexically_normal();
    std::error_code error;
    // Both a regular file and execute permission for this process are needed; a folder or a
    // non-executable file of that name is passed over.
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace tarnwell
