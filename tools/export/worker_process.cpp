#include "tools/export/worker_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/export/export_error.h"
#include "tools/export/interrupt_signals.h"

namespace tarnwell {
namespace {

[[noreturn]] void RunChild(const ChapterJob& job, int pipe, pid_t parent) {
  InterruptSignals::RestoreDefaults();
  // A worker outlives no export, however the export ends.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
  // Only the pipe stays open: the export's files and the other workers'
  // pipes are none of this process's business.
  if (pipe != 3) {
    ::dup2(pipe, 3);
    pipe = 3;
  }
  ::close_range(4, ~0U, 0);
  ::_exit(RunChapterWorker(job, pipe));
}

}  // namespace

WorkerProcess::WorkerProcess(std::size_t chapter, const ChapterJob& job) : chapter_(chapter) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    throw ExportError(std::string("cannot start a worker: ") + std::strerror(errno));
  }
  // Buffered output would otherwise be written by the child too.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) RunChild(job, pipe[1], parent);
  ::close(pipe[1]);
  if (pid_ < 0) {
    ::close(pipe[0]);
    throw ExportError(std::string("cannot start a worker: ") + std::strerror(errno));
  }
  fd_ = pipe[0];
}

WorkerProcess::~WorkerProcess() {
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Reap();
  }
}

int WorkerProcess::Finish() {
  ::close(fd_);
  fd_ = -1;
  return Reap();
}

int WorkerProcess::Reap() {
  int status = 0;
  rusage usage{};
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  peakKb_ = usage.ru_maxrss;
  return status;
}

}  // namespace tarnwell
