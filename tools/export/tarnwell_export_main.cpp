// tarnwell-export: the reader's book as an audio book, spoken exactly as a
// reading from its start speaks it, encoded as Ogg Opus by worker processes
// (one per core by default), in one file with chapter marks or, with --split,
// one file per chapter and a playlist.

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/listener_settings.h"
#include "platform/ini_file.h"
#include "platform/program_locations.h"
#include "platform/reader_book.h"
#include "tools/cli/tool_main.h"
#include "tools/export/audio_book_export.h"
#include "tools/export/audio_book_files.h"
#include "tools/export/audio_book_plan.h"
#include "tools/export/export_options.h"
#include "tools/export/progress_display.h"
#include "tools/export/speech_choice.h"

namespace tarnwell {
namespace {

int CoreCount() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
}

// How long a worker may send nothing before the export gives it up, in
// seconds: a hidden setting for the tests, which stop a worker and cannot wait
// the minute a listener's export allows. Anything but a positive number is
// ignored.
constexpr char kWorkerSilenceVariable[] = "TARNWELL_EXPORT_WORKER_SILENCE";

std::chrono::milliseconds WorkerSilenceLimit(std::chrono::milliseconds standard) {
  const char* text = std::getenv(kWorkerSilenceVariable);
  if (text == nullptr) return standard;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(seconds > 0) || seconds > 86400) return standard;
  return std::chrono::milliseconds(std::lround(seconds * 1000));
}

// The folder an export made for its files: removed again when the export
// fails, so that a failure leaves nothing behind. A folder that was there
// before is never touched, nor one that holds anything by then.
class MadeFolder {
 public:
  MadeFolder() = default;
  ~MadeFolder() {
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(folder_, ignored);  // only an empty folder goes
    }
  }
  MadeFolder(const MadeFolder&) = delete;
  MadeFolder& operator=(const MadeFolder&) = delete;

  void Made(std::filesystem::path folder) { folder_ = std::move(folder); }
  // The export succeeded: the folder stays.
  void Keep() { folder_.clear(); }

 private:
  std::filesystem::path folder_;
};

// The output file, or the output folder with --split (made when missing, and
// then noted in `made`). A file is named after the book unless -o names it.
std::filesystem::path OutputTarget(const ExportOptions& options, const BookCredits& book,
                                   MadeFolder& made) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (options.split) {
    const fs::path folder = fs::absolute(options.output.value_or("."));
    if (!fs::is_directory(folder)) {
      if (!fs::create_directory(folder, error)) {
        throw ExportError("cannot make the folder " + folder.string() + ": " + error.message());
      }
      made.Made(folder);
    }
    return folder;
  }
  if (!options.output) return fs::absolute(AudioBookFileName(book.title));
  const fs::path output = fs::absolute(*options.output);
  return fs::is_directory(output) ? output / AudioBookFileName(book.title) : output;
}

// Shows the progress the way the output asks for: lines for a program when
// asked, a bar on a terminal, else nothing but errors.
class Display final : public ExportObserver {
 public:
  explicit Display(bool lines) {
    if (lines) {
      lines_ = std::make_unique<ProgressLines>(stdout);
    } else if (::isatty(STDERR_FILENO)) {
      bar_ = std::make_unique<TerminalProgress>(stderr);
    }
  }
  void Progress(const ExportStatus& status) override {
    if (lines_) lines_->Progress(status);
    if (bar_) bar_->Progress(status);
  }
  void Close() {
    if (bar_) bar_->Close();
  }
  void Done(const ExportReport& report) {
    Close();
    if (lines_) {
      for (const auto& file : report.files) lines_->Written(file);
    }
    if (bar_) {
      const double seconds = static_cast<double>(report.frames) * 0.02;
      const std::string what = report.files.size() == 1
                                   ? report.files[0].string()
                                   : std::to_string(report.files.size()) + " files";
      std::fprintf(stderr, "Wrote %s: %s of speech, %.1f MB\n", what.c_str(),
                   ClockTime(seconds).c_str(), static_cast<double>(report.bytes) / 1e6);
    }
  }

 private:
  std::unique_ptr<ProgressLines> lines_;
  std::unique_ptr<TerminalProgress> bar_;
};

// --voice and --rate, else what the reader saved. A saved voice of the
// desktop's cannot speak into a file: the book's own voice speaks then.
SpeechChoice SpeechFor(const ExportOptions& options) {
  const SavedSpeech saved = ReadSavedSpeech(IniFile(ReaderSettingsLocation().file));
  SpeechChoice speech;
  speech.ratePercent = options.ratePercent.value_or(saved.ratePercent);
  speech.savedVoice = !options.voice;
  speech.voice = options.voice.value_or(saved.voice);
  if (speech.voice == kBooksOwnVoice) speech.voice.clear();
  return speech;
}

// The voices --voice takes: the built-in engine's, by id and readable name.
int ListVoices() {
  for (const VoiceOption& voice : SpeechChoiceVoices()) {
    std::cout << voice.id << '\t' << voice.name << '\n';
  }
  return 0;
}

int Run(const ExportOptions& options) {
  if (options.listVoices) return ListVoices();
  ExportSettings settings;
  settings.speech = SpeechFor(options);
  // A voice the engine lacks is a wrong command line: refused before any work.
  CheckSpeechChoice(settings.speech);
  // A book named on the command line may be a pipe handed over by path; the
  // reader's own book is found and opened as the window opens it.
  const PronunciationTable& table =
      options.listedOnly ? ListedPronunciationTable() : FullPronunciationTable();
  const AudioBookPlan plan =
      options.book
          ? PlanBookFile(*options.book, BookFileKinds::kRegularFileOrPipe, kListenerBookTextLimit,
                         table)
          : PlanBookFile(FindReaderBook(), BookFileKinds::kRegularFile, kBookTextLimit, table);
  MadeFolder madeFolder;
  settings.split = options.split;
  settings.target = OutputTarget(options, plan.book, madeFolder);
  settings.jobs = options.jobs > 0 ? options.jobs : CoreCount();
  settings.bitrateKbps = options.bitrateKbps;
  settings.replace = options.force;
  settings.workerSilenceLimit = WorkerSilenceLimit(settings.workerSilenceLimit);
  Display display(options.progress);
  try {
    const ExportReport report = ExportAudioBook(plan, settings, display);
    madeFolder.Keep();
    display.Done(report);
    return cli::kDone;
  } catch (const ExportInterrupted& interrupted) {
    display.Close();
    // As a shell reports a program a signal ended.
    throw cli::Failure(interrupted.what(), 128 + interrupted.signal());
  } catch (...) {
    display.Close();
    throw;
  }
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  return tarnwell::cli::RunTool(tarnwell::ExportCommandLine, argc, argv, tarnwell::Run);
}
