// Command line of tarnwell-make-book.
#pragma once

#include <string>

#include "tools/cli/command_line.h"

namespace tarnwell {

struct MakeBookOptions {
  std::string sourceFolder;  // front.txt and chapter-01.txt ... chapter-NN.txt
  std::string output;        // the rich-text book file written
};

// The command line of tarnwell-make-book, filling `into`.
cli::CommandLine MakeBookCommandLine(MakeBookOptions& into);

}  // namespace tarnwell
