// The lines `tarnwell-export --progress` prints on standard output for another
// program (the reader's window reads them), one per line:
//
//   progress percent=12.5 elapsed=5.2 left=36.1 chapter=3/43 name=Chapter II
//   written path=/home/reader/The Voyage of Jasper Tarnwell.opus
//
// percent has one decimal; elapsed and left are seconds, left "-" while the
// export cannot tell yet; chapter is the first chapter not yet done and the
// count of chapters. No value holds a blank except the last (name, path),
// which runs to the end of the line. A "written" line follows for each file
// once it stands under its final name. Errors go to standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

struct ProgressLine {
  enum class Kind { kProgress, kWritten };
  Kind kind = Kind::kProgress;
  double percent = 0;
  double elapsedSeconds = 0;
  std::optional<double> leftSeconds;
  int chapter = 0;
  int chapterCount = 0;
  std::string text;  // the chapter's name, or the written file's path
};

// The line, without its line feed.
std::string FormatProgressLine(const ProgressLine& line);

// Reads a line (a line feed at its end is allowed). Returns nullopt for any
// other line, so that readers skip what they do not know.
std::optional<ProgressLine> ParseProgressLine(std::string_view line);

}  // namespace tarnwell
