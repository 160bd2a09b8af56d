// Command line of tarnwell-export.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/export_request.h"
#include "tools/cli/command_line.h"
#include "tools/export/speech_choice.h"

namespace tarnwell {

struct ExportOptions {
  bool split = false;    // one file per chapter and a playlist
  int jobs = 0;          // worker processes; 0: one per core
  int bitrateKbps = 24;  // 12 to 64
  // --voice (an id or readable name, or kBooksOwnVoice) and --rate (percent);
  // when absent, the reader's saved choice.
  std::optional<std::string> voice;
  std::optional<int> ratePercent;
  bool progress = false;              // progress lines for programs on standard output
  bool force = false;                 // replace existing files
  std::optional<std::string> output;  // the file, or the folder with --split
  std::optional<std::string> book;    // the reader's own book when absent
  bool listedOnly = false;            // the table without the book's own rows
  bool listVoices = false;  // --voices: list the voices --voice takes, and do nothing else
};

// The command line of tarnwell-export, filling `into`.
cli::CommandLine ExportCommandLine(ExportOptions& into);

// Parses the arguments after the program name. --rate takes a factor of the
// voice's normal rate, 0.5 to 3 ("1.5" or "1.5x"). Returns an error message
// for an unknown option, a missing or malformed value, a value out of range or
// a second BOOK.
using ParsedExportOptions = cli::ParsedOptions<ExportOptions>;
ParsedExportOptions ParseExportOptions(const std::vector<std::string>& arguments);

}  // namespace tarnwell
