/*
 * Turns an ExportStatus into either a redrawn terminal bar or progress lines for a program, both
 * fed through the observer's Progress call. TerminalProgress limits how often it redraws and needs
 * Close before other output goes to the same terminal. ProgressLines prints only when the rounded
 * percent or the chapter changes, and Written reports each finished file.
 */
#include "tools/export/progress_display.h"

#include <algorithm>
#include <cmath>

#include "core/progress_line.h"

namespace tarnwell {

std::string ClockTime(double seconds) {
  // Negative times count as zero, and the rounding happens before splitting, so 3599.6 s becomes
  // 3600 and prints "1:00:00", not "59:60".
  const long total = std::lround(std::max(seconds, 0.0));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

std::string ProgressBarText(const ExportStatus& status, int width) {
  const double fraction = std::clamp(status.fraction, 0.0, 1.0);
  char percent[8];
  // The percent is truncated rather than rounded, so 0.999 shows " 99%" until the fraction reaches
  // 1.
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  std::string tail = std::string("  ") + percent + "  " + status.chapterName + "  " +
                     ClockTime(status.elapsedSeconds) + " elapsed";
  tail +=
      "  " + (status.leftSeconds ? ClockTime(*status.leftSeconds) : std::string("-:--")) + " left";
  // The bar gets what the tail leaves, less the two brackets, but never fewer than ten cells; with
  // width 79 and a 45-character tail it gets 32.
  const int barWidth = std::max(10, width - static_cast<int>(tail.size()) - 2);
  const int filled = static_cast<int>(fraction * barWidth);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(barWidth - filled), '.') + "]" + tail;
  // When the ten-cell minimum pushes the line past `width`, the end of the tail is cut off.
  if (static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
  return line;
}

TerminalProgress::TerminalProgress(std::FILE* terminal, int width)
    : terminal_(terminal), width_(width) {}

void TerminalProgress::Progress(const ExportStatus& status) {
  const auto now = std::chrono::steady_clock::now();
  // A fraction of 1 or more skips the 100 ms limit, so the full bar is drawn even right after
  // another redraw.
  if (drawn_ && status.fraction < 1 && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  drawn_ = true;
  const std::string line = ProgressBarText(status, width_);
  // Carriage return, the bar, and blanks over whatever a longer bar left.
  std::fprintf(terminal_, "\r%-*s", width_, line.c_str());
  std::fflush(terminal_);
}

void TerminalProgress::Close() {
  if (drawn_) std::fputc('\n', terminal_);
  // Clearing drawn_ makes the next Progress draw at once, on the fresh line.
  drawn_ = false;
}

void ProgressLines::Progress(const ExportStatus& status) {
  // The fraction is rounded to tenths of a percent: 0.4237 gives 424 and a percent of 42.4.
  const long permille = std::lround(status.fraction * 1000);
  if (permille == lastPermille_ && status.chapter == lastChapter_) return;
  lastPermille_ = permille;
  lastChapter_ = status.chapter;
  ProgressLine line;
  line.percent = static_cast<double>(permille) / 10;
  line.elapsedSeconds = status.elapsedSeconds;
  line.leftSeconds = status.leftSeconds;
  line.chapter = static_cast<int>(status.chapter);
  line.chapterCount = static_cast<int>(status.chapterCount);
  line.text = status.chapterName;
  std::fprintf(out_, "%s\n", FormatProgressLine(line).c_str());
  std::fflush(out_);
}

void ProgressLines::Written(const std::filesystem::path& file) {
  ProgressLine line;
  line.kind = ProgressLine::Kind::kWritten;
  line.text = file.string();
  std::fprintf(out_, "%s\n", FormatProgressLine(line).c_str());
  std::fflush(out_);
}

}  // namespace tarnwell
