/*
 * Builds the tarnwell-export command line as a table of arguments, each bound to a field of an
 * ExportOptions. ParseExportOptions parses with it. Because the bindings refer to `into`, a line
 * works only while that ExportOptions lives.
 */
#include "tools/export/export_options.h"

namespace tarnwell {

// Each option writes straight into `into` when it is parsed. The bounds given here are jobs 1 to
// 256 and bitrate 12 to 64. Defaults not set here come from ExportOptions itself, so jobs left at
// 0 still means one per core.
cli::CommandLine ExportCommandLine(ExportOptions& into) {
  cli::CommandLine line(
      "tarnwell-export",
      "Makes a book into an audio book: exactly what a reading from its start speaks, encoded "
      "as Ogg Opus, in one file with a mark for each chapter or one file for each chapter.");
  // BOOK is positional; its value reaches into.book through the lambda, so leaving it out keeps
  // book empty, which means the reader's own book.
  line.Add(cli::Argument{"BOOK",
                         "the book: rich text, EPUB, HTML, or text with one paragraph per line "
                         "(by default the reader's own book, found as the window finds it)",
                         false, [&into](const std::string& value) { into.book = value; }})
      .Add(cli::Flag("--split",
                     "one file for each chapter and a playlist, in the folder -o names (made "
                     "when missing)",
                     into.split))
      .Add(cli::ListedOnly(into.listedOnly))
      .Add(cli::WholeNumber("--jobs", "N", 1, 256, "a number of worker processes from 1 to 256",
                            "the worker processes that speak and encode the chapters (one for "
                            "each core by default)",
                            into.jobs))
      .Add(cli::WholeNumber("--bitrate", "K", 12, 64, "kilobits per second from 12 to 64",
                            "the bit rate in kilobits per second, 12 to 64 (24 by default)",
                            into.bitrateKbps))
      .Add(cli::Text("--voice", "NAME", "a voice name",
                     "the voice, by id or readable name as --voices lists them, or \"book\" for "
                     "the book's own voice (by default the voice the reader saved)",
                     into.voice))
      .Add(cli::Rate("speak at X times the voice's normal rate (by default the rate the reader "
                     "saved)",
                     into.ratePercent))
      .Add(cli::Flag("--progress", "print progress lines for a program on standard output",
                     into.progress))
      .Add(cli::Flag("--force", "replace files that are there", into.force))
      .Add(cli::Text("-o", "PATH", "a path",
                     "the audio book's file, or a folder to put it in; with --split, the "
                     "chapters' folder (by default the current folder, the file named after "
                     "the book)",
                     into.output))
      .Add(cli::FlagAlone("--voices",
                          "list the voices --voice takes, an id, a tab and the name on each line, "
                          "and do nothing else",
                          into.listVoices))
      .ExitStatus("128+N", "ended by signal N (Ctrl+C, SIGTERM, SIGHUP); nothing was written");
  // Returned by value; the bindings inside still point at the caller's `into`.
  return line;
}

// The builder itself is passed, not a built line, so the ExportOptions it fills is chosen inside
// cli::ParseOptions.
ParsedExportOptions ParseExportOptions(const std::vector<std::string>& arguments) {
  return cli::ParseOptions<ExportOptions>(ExportCommandLine, arguments);
}

}  // namespace tarnwell
