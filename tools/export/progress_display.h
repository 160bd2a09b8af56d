// How an export shows its progress: a bar on a terminal, or lines for a
// program (progress_line.h).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/export/audio_book_export.h"

namespace tarnwell {

// "4:05" or "1:02:03" for a number of seconds.
std::string ClockTime(double seconds);

// One line of the terminal bar, `width` characters at most:
// "[########............]  42%  Chapter XII  0:41 elapsed  0:57 left".
std::string ProgressBarText(const ExportStatus& status, int width);

// Redraws the bar on a terminal, at most ten times a second.
class TerminalProgress final : public ExportObserver {
 public:
  explicit TerminalProgress(std::FILE* terminal, int width = 79);
  void Progress(const ExportStatus& status) override;
  // Ends the bar's line, so that what follows starts on a line of its own.
  void Close();

 private:
  std::FILE* terminal_;
  int width_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool drawn_ = false;
};

// Prints a progress line whenever the tenth of a percent or the chapter changes.
class ProgressLines final : public ExportObserver {
 public:
  explicit ProgressLines(std::FILE* out) : out_(out) {}
  void Progress(const ExportStatus& status) override;
  void Written(const std::filesystem::path& file);

 private:
  std::FILE* out_;
  long lastPermille_ = -1;
  std::size_t lastChapter_ = 0;
};

}  // namespace tarnwell
