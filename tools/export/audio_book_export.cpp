/*
 * Runs the whole export: it checks the targets, opens the book output, then keeps up to `jobs`
 * worker processes running, each speaking one chapter. It waits on their pipes with ppoll and
 * passes each decoded message to the BookOutput (audio) or to ExportProgress (counts). It reaps
 * each worker whose pipe ends into its slot of the report and publishes only after every chapter
 * is done. The loop's state is the `running` list, the `next` chapter to start, the `completed`
 * count and one shared read buffer. An interrupt is checked after every wait and once more just
 * before Publish.
 */
#include "tools/export/audio_book_export.h"

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "tools/export/audio_book_files.h"
#include "tools/export/book_output.h"
#include "tools/export/chapter_worker.h"
#include "tools/export/export_progress.h"
#include "tools/export/interrupt_signals.h"
#include "tools/export/staged_file.h"
#include "tools/export/worker_process.h"

namespace tarnwell {
namespace {

// One serial number per stream, fixed, so that equal audio gives equal files.
constexpr std::uint32_t kBookSerial = 0x54726E77;  // "Trnw"
// Gives each chapter a serial distinct from the book's and from every other chapter's. Index 0
// gives kBookSerial + 1 and index 2 gives kBookSerial + 3; the sum wraps in 32 bits.
std::uint32_t ChapterSerial(std::size_t index) {
  return kBookSerial + 1 + static_cast<std::uint32_t>(index);
}

// Reads the VmRSS line of /proc/self/status. For "VmRSS:    12345 kB", stol skips the blanks and
// stops at the space, giving 12345. Returns 0 when the file or the line is absent.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A status from a signal names the signal's number and its strsignal text; any other status gives
// its exit code.
std::string Describe(int status) {
  if (WIFSIGNALED(status)) {
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  return "ended with exit code " + std::to_string(WEXITSTATUS(status));
}

// The job points into `plan`, so the plan must outlive the worker. It carries the chapter's tags
// (with the chapter total), the bitrate with the chapter's own serial, and the speech choice.
ChapterJob JobFor(const AudioBookPlan& plan, const ExportSettings& settings, std::size_t index) {
  const PlannedChapter& chapter = plan.chapters[index];
  return {&chapter,
          ChapterFileComments(plan.book, index, plan.chapters.size(), chapter.name),
          {settings.bitrateKbps, ChapterSerial(index)},
          settings.speech};
}

// Handles what one worker sent so far; `frames` is set once it reported its
// chapter finished.
void TakeMessages(WorkerProcess& worker, const AudioBookPlan& plan, BookOutput& output,
                  ExportProgress& progress, std::optional<std::uint64_t>& frames) {
  // Handles every complete message buffered so far. A spoken count that does not decode counts as
  // 0. A finished count that does not decode, or any kFailed message, aborts the whole export by
  // throwing.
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

// %g drops trailing zeros: 60000 ms gives "60 seconds", 1500 gives "1.5 seconds", and 1000 gives
// "1 second".
std::string Seconds(std::chrono::milliseconds time) {
  const double seconds = static_cast<double>(time.count()) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%g second%s", seconds, seconds == 1 ? "" : "s");
  return text;
}

// How long ppoll may wait: until the first worker's silence runs out.
timespec UntilFirstSilenceEnds(const std::vector<std::unique_ptr<WorkerProcess>>& running,
                               std::chrono::milliseconds limit) {
  // Takes the earliest heardAt + limit among the running workers. A deadline already passed clamps
  // to zero, so ppoll returns at once. The rest is split as timespec needs: 2.25 s left gives {2,
  // 250000000}.
  auto first = std::chrono::steady_clock::time_point::max();
  for (const auto& worker : running) first = std::min(first, worker->heardAt() + limit);
  const auto left = std::max(first - std::chrono::steady_clock::now(),
                             std::chrono::steady_clock::duration::zero());
  const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
}

// A worker that has sent nothing for `limit` hangs (a stopped one does not
// even die): the export fails, and the worker is ended with the others as
// the export unwinds.
void RefuseSilentWorkers(const std::vector<std::unique_ptr<WorkerProcess>>& running,
                         const AudioBookPlan& plan, std::chrono::milliseconds limit) {
  const auto now = std::chrono::steady_clock::now();
  for (const auto& worker : running) {
    if (now - worker->heardAt() < limit) continue;
    throw ExportError("the worker speaking " + plan.chapters[worker->chapter()].name +
                      " sent nothing for " + Seconds(limit) + " and was ended");
  }
}

// After the end of a worker's pipe: waits for it and reports its chapter.
// Throws ExportInterrupted when a Ctrl+C (which reaches the workers too) ended
// it, and ExportError when it did not finish the chapter.
ChapterReport EndWorker(WorkerProcess& worker, const std::string& name,
                        const InterruptSignals& signals) {
  // Signals are checked before the exit status, so a worker killed by the same Ctrl+C is reported
  // as an interruption, not as a failed chapter. A worker counts as done only when it sent its
  // frame count, left no partial message behind, and exited with 0. exportKb stays 0 here; the
  // caller fills it in.
  const int status = worker.Finish();
  if (const int signal = signals.Received()) throw ExportInterrupted(signal);
  if (!worker.frames() || !worker.messages().Empty() || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw ExportError("the worker speaking " + name + " " + Describe(status) +
                      " before the chapter was done");
  }
  return {name, *worker.frames(), worker.PeakKilobytes(), 0};
}

}  // namespace

// sigabbrev_np gives the name without its "SIG" prefix; SIGINT yields "interrupted by SIGINT; no
// audio book was written".
ExportInterrupted::ExportInterrupted(int signal)
    : ExportError(std::string("interrupted by SIG") + sigabbrev_np(signal) +
                  "; no audio book was written"),
      signal_(signal) {}

// Without split this is the single target. With split it is the chapter files in chapter order,
// then the playlist last: two chapters give three paths.
std::vector<std::filesystem::path> ExportTargets(const AudioBookPlan& plan,
                                                 const ExportSettings& settings) {
  if (!settings.split) return {settings.target};
  std::vector<std::filesystem::path> targets;
  for (std::size_t i = 0; i < plan.chapters.size(); ++i) {
    targets.push_back(settings.target / ChapterFileName(i, plan.chapters[i].name));
  }
  targets.push_back(settings.target / PlaylistFileName(plan.book));
  return targets;
}

ExportReport ExportAudioBook(const AudioBookPlan& plan, const ExportSettings& settings,
                             ExportObserver& observer) {
  // Checked before any file is touched, so an empty plan leaves nothing behind.
  if (plan.chapters.empty()) throw ExportError("the book holds nothing to read");
  const std::vector<std::filesystem::path> targets = ExportTargets(plan, settings);
  // Every existing target is refused before the output is opened, so a clash is found before any
  // work starts.
  if (!settings.replace) {
    for (const auto& target : targets) RefuseExisting(target);
  }
  const InterruptSignals signals;
  const std::unique_ptr<BookOutput> output = settings.split
                                                 ? OpenFilePerChapter(plan, targets)
                                                 : OpenOneFile(plan, settings.target, kBookSerial);

  ExportReport report;
  // Sized up front because workers finish out of order; each one fills the slot of its own
  // chapter.
  report.chapters.resize(plan.chapters.size());
  ExportProgress progress(plan, settings.jobs, observer);
  std::vector<std::unique_ptr<WorkerProcess>> running;
  std::size_t next = 0;
  std::size_t completed = 0;
  std::vector<char> buffer(1 << 16);
  while (completed < plan.chapters.size()) {
    // A `jobs` of 0 or less still runs one worker.
    while (running.size() < static_cast<std::size_t>(std::max(settings.jobs, 1)) &&
           next < plan.chapters.size()) {
      running.push_back(std::make_unique<WorkerProcess>(next, JobFor(plan, settings, next)));
      progress.Started(next);
      ++next;
    }
    std::vector<pollfd> waiting;
    // waiting[i] matches running[i]; the loop below relies on that pairing.
    for (const auto& worker : running) waiting.push_back({worker->fd(), POLLIN, 0});
    const timespec timeout = UntilFirstSilenceEnds(running, settings.workerSilenceLimit);
    // ppoll returns on a readable or closed pipe, on the timeout, or on a signal the wait mask
    // lets through (EINTR). EINTR is not an error here.
    const int ready = ::ppoll(waiting.data(), waiting.size(), &timeout, signals.WaitMask());
    if (ready < 0 && errno != EINTR) {
      throw ExportError(std::string("cannot wait for the workers: ") + std::strerror(errno));
    }
    if (const int signal = signals.Received()) throw ExportInterrupted(signal);
    // Walks backwards, so erasing running[i] does not shift the entries still to be visited.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (waiting[i].revents == 0) continue;
      WorkerProcess& worker = *running[i];
      // One read per ready pipe may end in the middle of a message; messages() keeps the partial
      // bytes for the next read.
      const ssize_t got = ::read(worker.fd(), buffer.data(), buffer.size());
      // The pipe stays readable, so the next ppoll reports it again.
      if (got < 0 && errno == EINTR) continue;
      worker.Heard();
      if (got > 0) worker.messages().Add({buffer.data(), static_cast<std::size_t>(got)});
      // Messages are taken even at the end of the pipe, so the final kFinished sets frames before
      // EndWorker checks it.
      TakeMessages(worker, plan, *output, progress, worker.frames());
      if (got > 0) continue;
      // The end of the pipe: the worker is done, one way or another.
      ChapterReport& chapter = report.chapters[worker.chapter()];
      chapter = EndWorker(worker, plan.chapters[worker.chapter()].name, signals);
      // Only ChapterDone is timed, and its seconds go to the progress report.
      const auto joinStart = std::chrono::steady_clock::now();
      output->ChapterDone(worker.chapter(), chapter.frames);
      progress.Done(
          worker.chapter(),
          std::chrono::duration<double>(std::chrono::steady_clock::now() - joinStart).count());
      chapter.exportKb = ResidentKilobytes();
      report.frames += chapter.frames;
      ++completed;
      // Erased last, after every use of the `worker` reference.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    RefuseSilentWorkers(running, plan, settings.workerSilenceLimit);
  }
  // The last moment to give up without leaving a file behind.
  if (const int signal = signals.Received()) throw ExportInterrupted(signal);
  // Reached only when every chapter is complete and no signal came; nothing is published before
  // this point.
  output->Publish(settings.replace, report);
  return report;
}

}  // namespace tarnwell
