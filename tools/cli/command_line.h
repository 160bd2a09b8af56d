// The command line of a tool: its options and arguments, each described once.
// The parsing, the usage, --help and --version all come from that one list, so
// a tool accepts nothing its help does not describe, and every tool words the
// same mistake the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::cli {

// The exit statuses every tool documents in its help and ends with.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;  // a wrong command line

struct Option {
  std::string name;       // "--rate", "-o"
  std::string valueName;  // "X" as the help shows it; empty for an option without a value
  // What the value must be, completing "--rate needs ...": the one message for
  // a value that is missing and for one the option does not take.
  std::string needs;
  std::string help;  // what the option does, for --help
  // Takes the value ("" for an option without one); false when the option
  // does not take that value.
  std::function<bool(const std::string& value)> take;
  // Asks for something else than the program's work ("--voices"): the usage
  // shows it as another way to call the program.
  bool alone = false;
};

struct Argument {
  std::string name;  // "INPUT" as the help shows it
  std::string help;
  bool required = false;
  std::function<void(const std::string& value)> take;
};

// What the command line asks for.
enum class Request { kRun, kHelp, kVersion, kWrong };

struct Parsed {
  Request request = Request::kRun;
  std::string error;  // for kWrong: what is wrong, without the program's name
};

class CommandLine {
 public:
  // `summary`: what the program does, a sentence or two for --help.
  CommandLine(std::string program, std::string summary);

  CommandLine& Add(Option option);
  CommandLine& Add(Argument argument);
  // A rule over the options together, checked once all are read: returns
  // what is wrong, or "" when nothing is.
  CommandLine& Check(std::function<std::string()> check);
  // A further exit status the program ends with, for --help.
  CommandLine& ExitStatus(std::string status, std::string meaning);

  const std::string& Program() const { return program_; }
  // Every option the program takes, --help and --version among them.
  const std::vector<Option>& Options() const { return options_; }
  const std::vector<Argument>& Arguments() const { return arguments_; }

  // Reads the arguments after the program's name, handing each value to its
  // option or argument. "--" ends the options; "--name=value" gives a value
  // too. --help or --version asks for nothing else.
  Parsed Parse(const std::vector<std::string>& arguments) const;

  // "usage: program [--option VALUE]... [ARGUMENT]", wrapped, and the other
  // ways to call it: each option that stands alone, --help and --version.
  std::string Usage() const;
  // The usage, the summary, every argument and option with its description,
  // and the exit statuses.
  std::string Help() const;
  // "program VERSION".
  std::string VersionLine() const;

 private:
  const Option* FindOption(std::string_view name) const;

  std::string program_;
  std::string summary_;
  std::vector<Option> options_;
  std::vector<Argument> arguments_;
  std::vector<std::function<std::string()>> checks_;
  std::vector<std::pair<std::string, std::string>> exitStatuses_;
};

// The version of the whole project, as the build names it.
std::string_view Version();

// Options as every tool words them.
Option Flag(std::string name, std::string help, bool& target);
// The same for a flag that asks for something else than the work ("--voices").
Option FlagAlone(std::string name, std::string help, bool& target);
// A value that may not be empty.
Option Text(std::string name, std::string valueName, std::string needs, std::string help,
            std::optional<std::string>& target);
// A whole number from `low` to `high`.
Option WholeNumber(std::string name, std::string valueName, int low, int high, std::string needs,
                   std::string help, int& target);
// --rate X: a multiple of the voice's normal rate, 0.5 to 3, kept in percent.
Option Rate(std::string help, std::optional<int>& percent);
// --listed-only: the pronunciation table without the rows for the novel's own words.
Option ListedOnly(bool& target);

// The command line's options parsed into a program's own options.
template <typename Options>
struct ParsedOptions {
  std::optional<Options> options;  // set when the program is to run
  std::string error;               // set when the command line is wrong
  Request request = Request::kRun;
};

// A program's command line, given where its options go.
template <typename Options>
using Describe = CommandLine (*)(Options& into);

template <typename Options>
ParsedOptions<Options> ParseOptions(Describe<Options> describe,
                                    const std::vector<std::string>& arguments) {
  Options options;
  const Parsed parsed = describe(options).Parse(arguments);
  if (parsed.request != Request::kRun) return {std::nullopt, parsed.error, parsed.request};
  return {std::move(options), {}, Request::kRun};
}

}  // namespace tarnwell::cli
