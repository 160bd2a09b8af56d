// An output file written under a temporary name beside its final one and
// renamed to it only when complete, so that no half-written file ever stands
// under the final name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tarnwell {

class StagedFile {
 public:
  // Creates a hidden temporary file in the target's folder. Throws
  // ExportError("cannot write in <folder>: <reason>") when it cannot.
  explicit StagedFile(std::filesystem::path target);
  // Removes the temporary file unless it was published.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Append at the end, or overwrite bytes already written. Throw
  // ExportError("cannot write <target>: <reason>"), a full disk among them.
  void Append(std::string_view bytes);
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  // Flushes the file to the disk and closes it. Throws ExportError.
  void Complete();
  // Renames the completed file to its final name. Without `replace`, an
  // existing file of that name is kept and ExportError("<target> exists ...")
  // thrown. Throws ExportError on any other failure. Then removes what
  // exports of the same name killed outright left behind.
  void Publish(bool replace);

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  std::uint64_t size() const { return size_; }

 private:
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool published_ = false;
};

// Throws ExportError("<path> exists; add --force to replace it") when `path`
// names anything.
void RefuseExisting(const std::filesystem::path& path);

}  // namespace tarnwell
