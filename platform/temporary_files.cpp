/*
 * Manages hidden per-process temporary files with POSIX calls. CreateTemporaryFile makes a new
 * file exclusively, RemoveAbandonedTemporaryFiles deletes those whose process id in the name no
 * longer runs, and SyncFolder flushes the folder itself.
 */
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace tarnwell {

int CreateTemporaryFile(const std::filesystem::path& folder, const std::string& name,
                        std::string_view suffix, std::filesystem::path& temporary) {
  const std::string base = "." + name + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0;; ++attempt) {
    temporary = folder / (base + std::to_string(attempt) + std::string(suffix));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes creation fail with EEXIST rather than reuse a file. Only that error moves on to
    // the next number, and after attempt 100 the failed descriptor is returned with errno kept.
    if (fd >= 0 || errno != EEXIST || attempt >= 100) return fd;
  }
}

void RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view suffix) {
  const std::string prefix = "." + name + ".";
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string file = entry->path().filename().string();
    if (!file.starts_with(prefix) || !file.ends_with(suffix)) continue;
    pid_t pid = 0;
    const auto [next, status] =
        std::from_chars(file.data() + prefix.size(), file.data() + file.size(), pid);
    // Skips names without a number followed by '.', and skips this process's own files.
    if (status != std::errc{} || *next != '.' || pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only probes for the process. ESRCH means no such process, while an error such as
    // EPERM means it lives under another user, so its file stays.
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(entry->path().c_str());
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tarnwell
