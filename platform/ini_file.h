// A Windows-style INI profile file: integer values by section and key, with
// names matched case-insensitively. Every operation opens the file, does its
// one job and releases it again. Only a regular file (or a link to one) is
// ever read or replaced: anything else at the path reads as missing and
// refuses writes, and nothing waits on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwell {

// what(): "Unable to write to <full path>".
class IniWriteError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// The text of an INI file as one read found it, read as IniFile reads the
// file itself.
class IniSnapshot {
 public:
  explicit IniSnapshot(std::string text) : text_(std::move(text)) {}

  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

 private:
  std::string text_;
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

  // The file's text now; empty when it is missing or cannot be read.
  IniSnapshot Snapshot() const;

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

  // Queues writes that depend on what the file holds when it is replaced:
  // at Commit, `merge` reads the text as the writes queued before it left
  // it and queues its own writes on the update it is handed. What another
  // program wrote meanwhile is seen, so that a list the two share keeps
  // both programs' entries. Never throws.
  using Merge = std::function<void(const IniSnapshot& current, IniUpdate& writes)>;
  void WriteMerged(Merge merge);

  // Applies the queued writes, in their order, to the file's current text and
  // replaces the file once; the queue is then empty. Does nothing when nothing
  // is queued. From the read to the replacement it holds the file's update
  // lock (FileUpdateLock), so that no other update in between is lost.
  // Throws IniWriteError when the file cannot be read or replaced, and
  // nothing of the queue is written then.
  void Commit();

 private:
  struct Write {
    std::string section;
    std::string key;
    std::string value;
    Merge merge;  // set: a merge, and the fields above are unused
  };

  // `text` with the writes applied, in their order.
  static std::string Apply(std::vector<Write> writes, std::string text,
                           const std::filesystem::path& path);

  std::filesystem::path path_;
  std::vector<Write> writes_;
};

// The running executable's full path (/proc/self/exe) with its extension
// changed to ".INI". Throws std::filesystem::filesystem_error when the
// executable's path cannot be read.
std::filesystem::path SettingsFilePath();

}  // namespace tarnwell
