#include "platform/ini_file.h"

#include <utility>

#include "platform/file_io.h"
#include "platform/ini_text.h"
#include "platform/settings_values.h"

namespace tarnwell {
namespace {

// Settings files are a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxIniBytes = std::size_t{16} << 20;

[[noreturn]] void ThrowUnableToWrite(const std::filesystem::path& path) {
  std::error_code ignored;
  const auto fullPath = std::filesystem::absolute(path, ignored);
  throw IniWriteError("Unable to write to " + (ignored ? path : fullPath).string());
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  ReadFailure failure;
  const auto text = ReadRegularFile(path_, kMaxIniBytes, failure);
  if (!text) return fallback;
  const auto value = FindIniValue(*text, section, key);
  return value ? ReadSettingsInteger(*value, fallback) : fallback;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  ReadFailure failure;
  const auto text = ReadRegularFile(path_, kMaxIniBytes, failure);
  if (!text) return std::string(fallback);
  return FindIniValue(*text, section, key).value_or(std::string(fallback));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  IniUpdate update(path_);
  update.WriteInteger(section, key, value);
  update.Commit();
}

IniUpdate::IniUpdate(std::filesystem::path path) : path_(std::move(path)) {}

void IniUpdate::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writes_.push_back({std::string(section), std::string(key), FormatSettingsInteger(value)});
}

void IniUpdate::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  writes_.push_back({std::string(section), std::string(key), std::move(line)});
}

void IniUpdate::Commit() {
  if (writes_.empty()) return;
  const auto writes = std::move(writes_);
  writes_.clear();
  ReadFailure failure;
  const auto text = ReadRegularFile(path_, kMaxIniBytes, failure);
  // A missing file is created; any other failure to read it would lose its
  // contents (or replace something that is no settings file), so it is a
  // refused write.
  if (!text && failure.error != std::errc::no_such_file_or_directory) ThrowUnableToWrite(path_);
  std::string updated = text.value_or(std::string{});
  for (const Write& write : writes) {
    updated = SetIniValue(updated, write.section, write.key, write.value);
  }
  if (ReplaceFileAtomically(path_, updated)) ThrowUnableToWrite(path_);
}

std::filesystem::path SettingsFilePath() {
  const auto executable = std::filesystem::read_symlink("/proc/self/exe");
  return ChangeFileExt(executable.string(), ".INI");
}

}  // namespace tarnwell
