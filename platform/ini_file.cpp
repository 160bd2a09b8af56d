/*
 * Reads and writes INI settings files by pairing file access with the text editing of FindIniValue
 * and SetIniValue. A read takes a snapshot: the whole file, capped at kMaxIniBytes and read once,
 * and any failure gives empty text, so every lookup falls back. Writes are queued on an IniUpdate,
 * and only Commit touches the file. Under the file's update lock it reads the current text,
 * applies the queue in order (merges included) and replaces the file in one step. IniFile's single
 * write is such an update with one entry.
 */
#include "platform/ini_file.h"

#include <utility>

#include "platform/file_io.h"
#include "platform/ini_text.h"
#include "platform/settings_values.h"

namespace tarnwell {
namespace {

// Settings files are a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxIniBytes = std::size_t{16} << 20;

// The message names the absolute path when it can be built, else the path as given; the error code
// only chooses between the two.
[[noreturn]] void ThrowUnableToWrite(const std::filesystem::path& path) {
  std::error_code ignored;
  const auto fullPath = std::filesystem::absolute(path, ignored);
  throw IniWriteError("Unable to write to " + (ignored ? path : fullPath).string());
}

}  // namespace

std::int32_t IniSnapshot::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
  const auto value = FindIniValue(text_, section, key);
  return value ? ReadSettingsInteger(*value, fallback) : fallback;
}

std::string IniSnapshot::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  return FindIniValue(text_, section, key).value_or(std::string(fallback));
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  return Snapshot().ReadInteger(section, key, fallback);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return Snapshot().ReadString(section, key, fallback);
}

IniSnapshot IniFile::Snapshot() const {
  ReadFailure failure;
  // Any read failure gives empty text, so every lookup on this snapshot returns its fallback.
  return IniSnapshot(ReadRegularFile(path_, kMaxIniBytes, failure).value_or(std::string{}));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  IniUpdate update(path_);
  update.WriteInteger(section, key, value);
  update.Commit();
}

IniUpdate::IniUpdate(std::filesystem::path path) : path_(std::move(path)) {}

void IniUpdate::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writes_.push_back({std::string(section), std::string(key), FormatSettingsInteger(value), {}});
}

void IniUpdate::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    // A value "a\r\nb" is stored as "a  b". A raw break would start a new line that later reads
    // would take as a separate key.
    if (c == '\r' || c == '\n') c = ' ';
  }
  writes_.push_back({std::string(section), std::string(key), std::move(line), {}});
}

void IniUpdate::WriteMerged(Merge merge) {
  writes_.push_back({{}, {}, {}, std::move(merge)});
}

std::string IniUpdate::Apply(std::vector<Write> writes, std::string text,
                             const std::filesystem::path& path) {
  for (Write& write : writes) {
    if (write.merge) {
      IniUpdate merged(path);
      // The merge sees the text as every earlier write left it. Its own writes are applied at once
      // by recursion, so it may queue further merges, and the writes after it see its result.
      write.merge(IniSnapshot(text), merged);
      text = Apply(std::move(merged.writes_), std::move(text), path);
    } else {
      text = SetIniValue(text, write.section, write.key, write.value);
    }
  }
  return text;
}

void IniUpdate::Commit() {
  if (writes_.empty()) return;
  // The queue is taken before any file access, so after a throw it is empty as well and those
  // writes are dropped, not retried.
  auto writes = std::move(writes_);
  writes_.clear();
  const FileUpdateLock lock(path_);
  ReadFailure failure;
  const auto text = ReadRegularFile(path_, kMaxIniBytes, failure);
  // A missing file is created; any other failure to read it would lose its
  // contents (or replace something that is no settings file), so it is a
  // refused write.
  if (!text && failure.error != std::errc::no_such_file_or_directory) ThrowUnableToWrite(path_);
  const std::string updated = Apply(std::move(writes), text.value_or(std::string{}), path_);
  if (ReplaceFileAtomically(path_, updated)) ThrowUnableToWrite(path_);
}

std::filesystem::path SettingsFilePath() {
  const auto executable = std::filesystem::read_symlink("/proc/self/exe");
  return ChangeFileExt(executable.string(), ".INI");
}

}  // namespace tarnwell
