// Command line of tarnwell-pipeline.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

struct PipelineOptions {
  bool listedOnly = false;  // the table without the book's own rows
  bool trace = false;       // rows fired and chapter on standard error
  bool plain = false;       // print the view's plain text instead of utterances
  std::optional<std::string> wavPath;
  std::optional<std::string> input;  // standard input when absent
};

// Parses the arguments after the program name. Returns the options, or an
// error message for an unknown option, a missing value or a second input.
struct ParsedOptions {
  std::optional<PipelineOptions> options;
  std::string error;
};
ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kPipelineUsage =
    "usage: tarnwell-pipeline [--listed-only] [--trace] [--plain] [--wav FILE] [INPUT]";

}  // namespace tarnwell
