// A forked process speaking one chapter (RunChapterWorker), read through a
// pipe. However the export ends, no worker outlives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tools/export/chapter_worker.h"
#include "tools/export/worker_messages.h"

namespace tarnwell {

class WorkerProcess {
 public:
  // Forks the worker. Throws ExportError when no process can be made.
  WorkerProcess(std::size_t chapter, const ChapterJob& job);
  // Kills and reaps a worker that still runs.
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  std::size_t chapter() const { return chapter_; }
  // The read end of its pipe.
  int fd() const { return fd_; }
  WorkerMessageReader& messages() { return messages_; }
  // The chapter's length, once the worker has said it finished.
  std::optional<std::uint64_t>& frames() { return frames_; }

  // When the export last heard from the worker: its start, then each read.
  std::chrono::steady_clock::time_point heardAt() const { return heardAt_; }
  void Heard() { heardAt_ = std::chrono::steady_clock::now(); }

  // After the end of its pipe: waits for the worker; returns its wait status.
  int Finish();
  // Its peak resident memory, once finished.
  long PeakKilobytes() const { return peakKb_; }

 private:
  int Reap();

  std::size_t chapter_;
  pid_t pid_ = -1;
  int fd_ = -1;
  WorkerMessageReader messages_;
  std::optional<std::uint64_t> frames_;
  std::chrono::steady_clock::time_point heardAt_ = std::chrono::steady_clock::now();
  long peakKb_ = 0;
};

}  // namespace tarnwell
