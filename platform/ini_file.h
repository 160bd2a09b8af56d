// A Windows-style INI profile file: integer values by section and key, with
// names matched case-insensitively. Every operation opens the file, does its
// one job and releases it again. Only a regular file (or a link to one) is
// ever read or replaced: anything else at the path reads as missing and
// refuses writes, and nothing waits on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// what(): "Unable to write to <full path>".
class IniWriteError : public std::runtime_error {
  using runtime_error::runtime_error;
};

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // The integer under [section] key, or `fallback` when the file, the section
  // or the key is missing or the value is not a settings integer. Never throws
  // for a missing or unreadable file.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;

  // The text under [section] key (trimmed, one pair of surrounding quotes
  // removed), or `fallback` when the file, the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // Writes the value in decimal, replacing the key's line in place or adding
  // the key (and its section) at the end. The file is replaced atomically, so
  // it is always either the old or the new one. Throws IniWriteError when the
  // system refuses the write.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

 private:
  std::filesystem::path path_;
};

// The writes of one user action to an INI file, kept until Commit() puts them
// all into the file in one atomic replacement: the file then holds all of
// them or none.
class IniUpdate {
 public:
  explicit IniUpdate(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // Queues the value, to be written as IniFile::WriteInteger would. Never throws.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Queues a text value; line breaks in it become blanks, so that it stays
  // one line. Never throws.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Applies the queued writes, in their order, to the file's current text and
  // replaces the file once; the queue is then empty. Does nothing when nothing
  // is queued. Throws IniWriteError when the file cannot be read or replaced,
  // and nothing of the queue is written then.
  void Commit();

 private:
  struct Write {
    std::string section;
    std::string key;
    std::string value;
  };

  std::filesystem::path path_;
  std::vector<Write> writes_;
};

// The running executable's full path (/proc/self/exe) with its extension
// changed to ".INI". Throws std::filesystem::filesystem_error when the
// executable's path cannot be read.
std::filesystem::path SettingsFilePath();

}  // namespace tarnwell
