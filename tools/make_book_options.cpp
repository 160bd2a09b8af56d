/*
 * Builds the command line of tarnwell-make-book: two required positional arguments, each of whose
 * lambdas stores its value straight into the caller's MakeBookOptions.
 */
#include "tools/make_book_options.h"

namespace tarnwell {

// The lambdas capture `into` by reference, so the options object must outlive every parse done
// with the returned line.
cli::CommandLine MakeBookCommandLine(MakeBookOptions& into) {
  cli::CommandLine line("tarnwell-make-book",
                        "Writes the book file the reader opens from the book's source text.");
  line.Add(cli::Argument{"SOURCE_DIR",
                         "the source folder: front.txt (the title page and the preface) and "
                         "chapter-01.txt, chapter-02.txt and so on, one paragraph per line, UTF-8",
                         true, [&into](const std::string& value) { into.sourceFolder = value; }})
      .Add(cli::Argument{"OUTPUT.rtf",
                         "the rich-text file to write; a file that is there is replaced whole or "
                         "not at all",
                         true, [&into](const std::string& value) { into.output = value; }});
  return line;
}

}  // namespace tarnwell
