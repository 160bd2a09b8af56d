// The audio-book export: the chapters of a plan spoken and encoded by worker
// processes, several at a time, and assembled in reading order into one file
// with chapter marks or one file per chapter with a playlist. What is written
// does not depend on the number of workers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/export/audio_book_plan.h"
#include "tools/export/export_error.h"
#include "tools/export/speech_choice.h"

namespace tarnwell {

struct ExportSettings {
  bool split = false;
  // The file, or with `split` the folder (which must exist).
  std::filesystem::path target;
  int jobs = 1;
  int bitrateKbps = 24;
  SpeechChoice speech;
  bool replace = false;  // existing files may be replaced
  // A worker that sends nothing for this long is taken for hung (stopped,
  // say) and ended. A worker sends after every utterance, and the slowest
  // utterance of a long chapter takes a second or two to speak and encode.
  std::chrono::milliseconds workerSilenceLimit{60000};
};

// How far the export is, each time a worker has spoken an utterance.
struct ExportStatus {
  double fraction = 0;  // of the work, 0 to 1
  double elapsedSeconds = 0;
  std::optional<double> leftSeconds;  // none before any work is done
  std::size_t chapter = 0;            // the first chapter not done, from 1
  std::size_t chapterCount = 0;
  std::string chapterName;
};

class ExportObserver {
 public:
  virtual ~ExportObserver() = default;
  virtual void Progress(const ExportStatus& /*status*/) {}
};

struct ChapterReport {
  std::string name;
  std::uint64_t frames = 0;  // 20 ms each
  long workerPeakKb = 0;     // the worker's peak resident memory
  long exportKb = 0;         // the export's own resident memory once it was done
};

struct ExportReport {
  std::vector<std::filesystem::path> files;  // as published, in order
  std::uint64_t bytes = 0;
  std::uint64_t frames = 0;
  std::vector<ChapterReport> chapters;
};

// An export ended by SIGINT, SIGTERM or SIGHUP; nothing was published.
class ExportInterrupted : public ExportError {
 public:
  explicit ExportInterrupted(int signal);
  int signal() const { return signal_; }

 private:
  int signal_;
};

// The files an export of `plan` would write, in the order it publishes them.
std::vector<std::filesystem::path> ExportTargets(const AudioBookPlan& plan,
                                                 const ExportSettings& settings);

// Runs the export. Every file is written under a temporary name and renamed
// once complete; on any failure the temporary files are removed and the
// workers ended. Throws ExportError (an existing file without `replace`, an
// unwritable folder, a full disk, a worker that failed, was killed or fell
// silent for `workerSilenceLimit`) or ExportInterrupted.
ExportReport ExportAudioBook(const AudioBookPlan& plan, const ExportSettings& settings,
                             ExportObserver& observer);

}  // namespace tarnwell
