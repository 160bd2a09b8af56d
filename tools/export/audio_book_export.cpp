#include "audio_book_export.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "audio_book_files.h"
#include "chapter_worker.h"
#include "interrupt_signals.h"
#include "opus_chapter_join.h"
#include "opus_headers.h"
#include "staged_file.h"
#include "worker_messages.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// One serial number per stream, fixed, so that equal audio gives equal files.
constexpr std::uint32_t kBookSerial = 0x54726E77;  // "Trnw"
std::uint32_t ChapterSerial(std::size_t index) {
  return kBookSerial + 1 + static_cast<std::uint32_t>(index);
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

std::string Describe(int status) {
  if (WIFSIGNALED(status)) {
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  return "ended with exit code " + std::to_string(WEXITSTATUS(status));
}

// Where the export writes: one joined file, or one file per chapter and a
// playlist. Chapters arrive in any order; the joined file takes them in order.
class BookOutput {
 public:
  virtual ~BookOutput() = default;
  virtual void Bytes(std::size_t chapter, std::string_view bytes) = 0;
  virtual void ChapterDone(std::size_t chapter, std::uint64_t frames) = 0;
  // After the last chapter: completes and renames every file.
  virtual void Publish(bool replace, ExportReport& report) = 0;
};

class OneFileOutput final : public BookOutput {
 public:
  OneFileOutput(const AudioBookPlan& plan, const std::filesystem::path& target)
      : file_(target),
        joined_(kBookSerial, [this](std::string_view bytes) { file_.Append(bytes); }),
        pending_(plan.chapters.size()),
        done_(plan.chapters.size(), false) {
    for (const PlannedChapter& chapter : plan.chapters) names_.push_back(chapter.name);
  }

  void Bytes(std::size_t chapter, std::string_view bytes) override {
    pending_[chapter].append(bytes);
  }

  void ChapterDone(std::size_t chapter, std::uint64_t /*frames*/) override {
    done_[chapter] = true;
    for (; next_ < done_.size() && done_[next_]; ++next_) {
      const ChapterStream stream = ReadChapterStream(pending_[next_]);
      std::string().swap(pending_[next_]);
      if (next_ == 0) {
        vendor_ = stream.vendor;
        // As long as the final one: the times are written again at the end.
        joined_.Begin(stream.head, WriteOpusTags(vendor_, AudioBookComments(names_, {})));
      }
      joined_.Append(stream, next_ + 1 == done_.size());
    }
  }

  void Publish(bool replace, ExportReport& report) override {
    const auto patch =
        joined_.Finish(WriteOpusTags(vendor_, AudioBookComments(names_, joined_.ChapterStarts())));
    file_.WriteAt(patch.offset, patch.page);
    file_.Complete();
    report.bytes = file_.size();
    file_.Publish(replace);
    report.files.push_back(file_.target());
  }

 private:
  StagedFile file_;
  JoinedOpusStream joined_;
  std::vector<std::string> names_;
  std::vector<std::string> pending_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  std::string vendor_;
};

class FilePerChapterOutput final : public BookOutput {
 public:
  FilePerChapterOutput(const AudioBookPlan& plan, const std::vector<std::filesystem::path>& targets)
      : plan_(plan), frames_(plan.chapters.size(), 0) {
    for (std::size_t i = 0; i < plan.chapters.size(); ++i) {
      files_.push_back(std::make_unique<StagedFile>(targets[i]));
    }
    playlist_ = std::make_unique<StagedFile>(targets.back());
  }

  void Bytes(std::size_t chapter, std::string_view bytes) override {
    files_[chapter]->Append(bytes);
  }

  void ChapterDone(std::size_t chapter, std::uint64_t frames) override {
    files_[chapter]->Complete();
    frames_[chapter] = frames;
  }

  void Publish(bool replace, ExportReport& report) override {
    std::vector<PlaylistEntry> entries;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      entries.push_back({files_[i]->target().filename().string(), plan_.chapters[i].name,
                         static_cast<double>(frames_[i]) * 0.02});
    }
    playlist_->Append(PlaylistText(entries));
    playlist_->Complete();
    for (auto& file : files_) {
      report.bytes += file->size();
      file->Publish(replace);
      report.files.push_back(file->target());
    }
    playlist_->Publish(replace);
    report.files.push_back(playlist_->target());
  }

 private:
  const AudioBookPlan& plan_;
  std::vector<std::unique_ptr<StagedFile>> files_;
  std::unique_ptr<StagedFile> playlist_;
  std::vector<std::uint64_t> frames_;
};

// A forked worker speaking one chapter. Ended and reaped when dropped.
class WorkerProcess {
 public:
  WorkerProcess(std::size_t chapter, const ChapterJob& job) : chapter_(chapter) {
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

  ~WorkerProcess() {
    if (fd_ >= 0) ::close(fd_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Reap();
    }
  }

  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  std::size_t chapter() const { return chapter_; }
  int fd() const { return fd_; }
  WorkerMessageReader& messages() { return messages_; }
  // The chapter's length, once the worker has finished it.
  std::optional<std::uint64_t>& frames() { return frames_; }

  // After the end of its pipe: waits for the worker and returns its status.
  int Finish() {
    ::close(fd_);
    fd_ = -1;
    return Reap();
  }
  long PeakKilobytes() const { return peakKb_; }

 private:
  [[noreturn]] static void RunChild(const ChapterJob& job, int pipe, pid_t parent) {
    InterruptSignals::RestoreDefaults();
    // A worker outlives no export, however the export ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    if (pipe != 3) {
      ::dup2(pipe, 3);
      pipe = 3;
    }
    ::close_range(4, ~0U, 0);
    ::_exit(RunChapterWorker(job, pipe));
  }

  int Reap() {
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    peakKb_ = usage.ru_maxrss;
    return status;
  }

  std::size_t chapter_;
  pid_t pid_ = -1;
  int fd_ = -1;
  WorkerMessageReader messages_;
  std::optional<std::uint64_t> frames_;
  long peakKb_ = 0;
};

// Counts the work done and tells the observer.
class ProgressCount {
 public:
  ProgressCount(const AudioBookPlan& plan, ExportObserver& observer)
      : plan_(plan),
        observer_(observer),
        spoken_(plan.chapters.size(), 0),
        done_(plan.chapters.size(), false),
        start_(Clock::now()) {
    for (const PlannedChapter& chapter : plan.chapters) total_ += chapter.Weight();
  }

  void Spoken(std::size_t chapter, std::uint64_t utterances) {
    const auto& weights = plan_.chapters[chapter].doneWeight;
    if (utterances == 0 || utterances > weights.size()) return;
    const std::size_t before = spoken_[chapter] ? weights[spoken_[chapter] - 1] : 0;
    doneWeight_ += weights[utterances - 1] - before;
    spoken_[chapter] = static_cast<std::size_t>(utterances);
    Tell();
  }

  void Done(std::size_t chapter) {
    done_[chapter] = true;
    while (firstOpen_ < done_.size() && done_[firstOpen_]) ++firstOpen_;
    Tell();
  }

 private:
  void Tell() {
    ExportStatus status;
    status.fraction = total_ ? static_cast<double>(doneWeight_) / static_cast<double>(total_) : 1;
    status.elapsedSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
    if (status.fraction > 0) {
      status.leftSeconds = status.elapsedSeconds * (1 - status.fraction) / status.fraction;
    }
    status.chapterCount = plan_.chapters.size();
    status.chapter = std::min(firstOpen_ + 1, status.chapterCount);
    status.chapterName = plan_.chapters[status.chapter - 1].name;
    observer_.Progress(status);
  }

  const AudioBookPlan& plan_;
  ExportObserver& observer_;
  std::vector<std::size_t> spoken_;
  std::vector<bool> done_;
  std::size_t firstOpen_ = 0;
  std::size_t total_ = 0;
  std::size_t doneWeight_ = 0;
  Clock::time_point start_;
};

ChapterJob JobFor(const AudioBookPlan& plan, const ExportSettings& settings, std::size_t index) {
  const PlannedChapter& chapter = plan.chapters[index];
  return {&chapter,
          ChapterFileComments(index, plan.chapters.size(), chapter.name),
          {settings.bitrateKbps, ChapterSerial(index)},
          settings.speech};
}

// Handles what one worker sent so far; `frames` is set once it reported its
// chapter finished.
void TakeMessages(WorkerProcess& worker, const AudioBookPlan& plan, BookOutput& output,
                  ProgressCount& progress, std::optional<std::uint64_t>& frames) {
  while (auto message = worker.messages().Next()) {
    const std::string& name = plan.chapters[worker.chapter()].name;
    switch (message->kind) {
      case WorkerMessageKind::kAudio:
        output.Bytes(worker.chapter(), message->payload);
        break;
      case WorkerMessageKind::kSpoken:
        progress.Spoken(worker.chapter(), DecodeCount(message->payload).value_or(0));
        break;
      case WorkerMessageKind::kFinished:
        frames = DecodeCount(message->payload);
        if (!frames) throw ExportError("the worker speaking " + name + " sent a broken message");
        break;
      case WorkerMessageKind::kFailed:
        throw ExportError("cannot speak " + name + ": " + message->payload);
    }
  }
}

}  // namespace

ExportInterrupted::ExportInterrupted(int signal)
    : ExportError(std::string("interrupted by SIG") + sigabbrev_np(signal) +
                  "; no audio book was written"),
      signal_(signal) {}

std::vector<std::filesystem::path> ExportTargets(const AudioBookPlan& plan,
                                                 const ExportSettings& settings) {
  if (!settings.split) return {settings.target};
  std::vector<std::filesystem::path> targets;
  for (std::size_t i = 0; i < plan.chapters.size(); ++i) {
    targets.push_back(settings.target / ChapterFileName(i, plan.chapters[i].name));
  }
  targets.push_back(settings.target / PlaylistFileName());
  return targets;
}

ExportReport ExportAudioBook(const AudioBookPlan& plan, const ExportSettings& settings,
                             ExportObserver& observer) {
  if (plan.chapters.empty()) throw ExportError("the book holds nothing to read");
  const std::vector<std::filesystem::path> targets = ExportTargets(plan, settings);
  if (!settings.replace) {
    for (const auto& target : targets) RefuseExisting(target);
  }
  const InterruptSignals signals;
  std::unique_ptr<BookOutput> output;
  if (settings.split) {
    output = std::make_unique<FilePerChapterOutput>(plan, targets);
  } else {
    output = std::make_unique<OneFileOutput>(plan, settings.target);
  }

  ExportReport report;
  report.chapters.resize(plan.chapters.size());
  ProgressCount progress(plan, observer);
  std::vector<std::unique_ptr<WorkerProcess>> running;
  std::size_t next = 0;
  std::size_t completed = 0;
  std::vector<char> buffer(1 << 16);
  while (completed < plan.chapters.size()) {
    while (running.size() < static_cast<std::size_t>(std::max(settings.jobs, 1)) &&
           next < plan.chapters.size()) {
      running.push_back(std::make_unique<WorkerProcess>(next, JobFor(plan, settings, next)));
      ++next;
    }
    std::vector<pollfd> waiting;
    for (const auto& worker : running) waiting.push_back({worker->fd(), POLLIN, 0});
    if (::ppoll(waiting.data(), waiting.size(), nullptr, signals.WaitMask()) < 0 &&
        errno != EINTR) {
      throw ExportError(std::string("cannot wait for the workers: ") + std::strerror(errno));
    }
    if (const int signal = signals.Received()) throw ExportInterrupted(signal);
    for (std::size_t i = running.size(); i-- > 0;) {
      if (waiting[i].revents == 0) continue;
      WorkerProcess& worker = *running[i];
      const ssize_t got = ::read(worker.fd(), buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) worker.messages().Add({buffer.data(), static_cast<std::size_t>(got)});
      TakeMessages(worker, plan, *output, progress, worker.frames());
      if (got > 0) continue;
      // The end of the pipe: the worker is done, one way or another. A Ctrl+C
      // reaches the workers too; it is the interrupt that ended them then.
      const int status = worker.Finish();
      if (const int signal = signals.Received()) throw ExportInterrupted(signal);
      const std::string& name = plan.chapters[worker.chapter()].name;
      if (!worker.frames() || !worker.messages().Empty() || !WIFEXITED(status) ||
          WEXITSTATUS(status) != 0) {
        throw ExportError("the worker speaking " + name + " " + Describe(status) +
                          " before the chapter was done");
      }
      ChapterReport& chapter = report.chapters[worker.chapter()];
      chapter.frames = *worker.frames();
      output->ChapterDone(worker.chapter(), chapter.frames);
      progress.Done(worker.chapter());
      chapter.name = name;
      chapter.workerPeakKb = worker.PeakKilobytes();
      chapter.exportKb = ResidentKilobytes();
      report.frames += chapter.frames;
      ++completed;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // The last moment to give up without leaving a file behind.
  if (const int signal = signals.Received()) throw ExportInterrupted(signal);
  output->Publish(settings.replace, report);
  return report;
}

}  // namespace tarnwell
