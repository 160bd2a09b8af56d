/*
 * Describes a tool's command line as lists of Option and Argument records, each with a take
 * callback that stores its value into the program's own variables. Parse walks the words once,
 * giving them to options by name and to arguments by position. It then checks the required
 * arguments, then the whole-line checks, in that order. Usage and Help are built from the same
 * lists, with Wrapped breaking the lines for both. The helper constructors at the end capture
 * their targets by reference, so those variables must outlive every Parse call.
 */
#include "tools/cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "speech/listener_choices.h"

namespace tarnwell::cli {
namespace {

constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";
// A terminal's width, less one so that a full line does not wrap.
constexpr std::size_t kLineWidth = 79;
// The widest left column of --help; a longer entry has its description below it.
constexpr std::size_t kWidestColumn = 26;

// `text` broken at blanks into lines of at most kLineWidth, the first after
// `first` and the rest indented by `indent` blanks; a word longer than a line
// stands alone.
std::string Wrapped(const std::string& first, std::size_t indent, const std::string& text) {
  std::string out = first;
  std::size_t lineLength = first.size();
  bool lineHasWord = false;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // lineHasWord keeps a line from breaking before its first word, so a word wider than a line
    // still goes on that line. For example, with lineLength 75 and the word "pages", 75 + 1 + 5 =
    // 81 > 79, so the line breaks.
    if (lineHasWord && lineLength + 1 + word.size() > kLineWidth) {
      out += '\n' + std::string(indent, ' ');
      lineLength = indent;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    lineHasWord = true;
  }
  // The result always ends in a newline: empty text gives just `first` followed by "\n".
  return out + '\n';
}

// One entry of a list in --help: its name in the left column, its description wrapped beside it.
std::string ListEntry(const std::string& left, std::size_t column, const std::string& text) {
  const std::string name = "  " + left;
  // The name needs two blanks of gap before the column. With column 26, "  --pronunciation-table
  // FILE" is too wide, so its description starts on the next line, indented 26.
  if (name.size() + 2 > column)
    return name + '\n' + Wrapped(std::string(column, ' '), column, text);
  return Wrapped(name + std::string(column - name.size(), ' '), column, text);
}

std::string OptionWithValue(const Option& option) {
  return option.valueName.empty() ? option.name : option.name + ' ' + option.valueName;
}

std::size_t ColumnFor(const std::vector<std::string>& names) {
  std::size_t widest = 0;
  for (const std::string& name : names) widest = std::max(widest, name.size());
  // Four extra columns hold the two-blank indent and the two-blank gap. For example, "--rate X"
  // (8) gives column 12, and "  --rate X" (10) + 2 = 12 still fits beside.
  return std::min(widest + 4, kWidestColumn);
}

Parsed Wrong(std::string error) {
  return {Request::kWrong, std::move(error)};
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {
  // Answered by Parse itself: they have nothing to take.
  options_.push_back({kHelpOption, "", "", "show this help and exit", nullptr});
  options_.push_back({kVersionOption, "", "", "show the version and exit", nullptr});
}

CommandLine& CommandLine::Add(Option option) {
  // Before --help and --version, which close the list in the help.
  options_.insert(options_.end() - 2, std::move(option));
  return *this;
}

CommandLine& CommandLine::Add(Argument argument) {
  arguments_.push_back(std::move(argument));
  return *this;
}

CommandLine& CommandLine::Check(std::function<std::string()> check) {
  checks_.push_back(std::move(check));
  return *this;
}

CommandLine& CommandLine::ExitStatus(std::string status, std::string meaning) {
  exitStatuses_.emplace_back(std::move(status), std::move(meaning));
  return *this;
}

const Option* CommandLine::FindOption(std::string_view name) const {
  const auto found = std::find_if(options_.begin(), options_.end(),
                                  [&](const Option& option) { return option.name == name; });
  // With duplicate names, the first one added wins.
  return found == options_.end() ? nullptr : &*found;
}

Parsed CommandLine::Parse(const std::vector<std::string>& arguments) const {
  bool onlyArgumentsFollow = false;
  std::size_t nextArgument = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Only the first "--" counts; any later "--" is taken as an argument.
    if (!onlyArgumentsFollow && word == "--") {
      onlyArgumentsFollow = true;
      continue;
    }
    // "-" alone is an argument, as a file name.
    if (onlyArgumentsFollow || word.size() < 2 || word.front() != '-') {
      // Arguments are filled in the order they were added, and a word beyond the last one is an
      // error.
      if (nextArgument == arguments_.size()) return Wrong("unexpected argument " + word);
      arguments_[nextArgument++].take(word);
      continue;
    }
    std::string name = word;
    std::optional<std::string> attached;
    // Only long options split at '=': "--rate=1.5" gives "--rate" and "1.5", and "--rate=" gives
    // an empty value. "-o=x" is looked up whole.
    if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
      name = word.substr(0, equals);
      attached = word.substr(equals + 1);
    }
    const Option* option = FindOption(name);
    if (option == nullptr) return Wrong("unknown option " + name);
    if (option->valueName.empty()) {
      if (attached) return Wrong(name + " takes no value");
      // --help and --version end parsing at once, so later words are never checked, but options
      // read before them have already stored their values.
      if (name == kHelpOption) return {Request::kHelp, {}};
      if (name == kVersionOption) return {Request::kVersion, {}};
      option->take("");
      continue;
    }
    std::optional<std::string> value = attached;
    // The next word is taken as the value even when it starts with '-': "--rate --help" offers
    // "--help" to --rate.
    if (!value && i + 1 < arguments.size()) value = arguments[++i];
    // A missing value and a refused value produce the same "needs" message.
    if (!value || !option->take(*value)) return Wrong(name + " needs " + option->needs);
  }
  // Required arguments can only be checked once every word has been read.
  for (std::size_t i = nextArgument; i < arguments_.size(); ++i) {
    if (arguments_[i].required) return Wrong("missing argument " + arguments_[i].name);
  }
  // Checks run in the order they were added, and the first non-empty message is reported.
  for (const auto& check : checks_) {
    if (std::string error = check(); !error.empty()) return Wrong(std::move(error));
  }
  return {Request::kRun, {}};
}

std::string CommandLine::Usage() const {
  std::string words;
  for (const Option& option : options_) {
    if (option.alone || option.take == nullptr) continue;
    words += " [" + OptionWithValue(option) + ']';
  }
  for (const Argument& argument : arguments_) {
    words += argument.required ? ' ' + argument.name : " [" + argument.name + ']';
  }
  // The bracketed words stay whole: blanks inside them are not breaks.
  std::string unbroken = words;
  bool inBrackets = false;
  for (char& c : unbroken) {
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
    if (c == ' ' && inBrackets) c = '\x1f';
  }
  const std::string first = "usage: " + program_ + ' ';
  // Continuation lines are indented to the width of "usage: program ", so they line up under the
  // first word.
  std::string usage = Wrapped(first, first.size(), unbroken);
  std::replace(usage.begin(), usage.end(), '\x1f', ' ');
  const std::string indent(std::string_view("usage: ").size(), ' ');
  for (const Option& option : options_) {
    if (option.alone) usage += indent + program_ + ' ' + OptionWithValue(option) + '\n';
  }
  usage += indent + program_ + ' ' + kHelpOption + " | " + kVersionOption + '\n';
  return usage;
}

std::string CommandLine::Help() const {
  std::string help = Usage() + '\n' + Wrapped("", 0, summary_);
  if (!arguments_.empty()) {
    std::vector<std::string> names;
    for (const Argument& argument : arguments_) names.push_back(argument.name);
    const std::size_t column = ColumnFor(names);
    help += "\nArguments:\n";
    for (const Argument& argument : arguments_) {
      help += ListEntry(argument.name, column, argument.help);
    }
  }
  std::vector<std::string> names;
  // The column is sized to include value names, so "--rate X" fits and not just "--rate".
  for (const Option& option : options_) names.push_back(OptionWithValue(option));
  const std::size_t column = ColumnFor(names);
  help += "\nOptions:\n";
  for (const Option& option : options_)
    help += ListEntry(OptionWithValue(option), column, option.help);
  help += "\nExit status:\n";
  // The three shared statuses come first, followed by the program's own in the order they were
  // added.
  std::vector<std::pair<std::string, std::string>> statuses = {
      {std::to_string(kDone), "done"},
      {std::to_string(kFailed), "failed; the reason follows the program's name on standard error"},
      {std::to_string(kUsage), "a wrong command line: nothing was done"},
  };
  statuses.insert(statuses.end(), exitStatuses_.begin(), exitStatuses_.end());
  std::vector<std::string> codes;
  for (const auto& status : statuses) codes.push_back(status.first);
  // The status column is sized separately from the option column, so short codes are not pushed
  // out to the options' width.
  const std::size_t codeColumn = ColumnFor(codes);
  for (const auto& [code, meaning] : statuses) help += ListEntry(code, codeColumn, meaning);
  return help;
}

std::string CommandLine::VersionLine() const {
  return program_ + ' ' + std::string(Version());
}

std::string_view Version() {
  return TARNWELL_VERSION;
}

Option Flag(std::string name, std::string help, bool& target) {
  // The value is ignored and always accepted, because a flag has no value name and Parse passes it
  // "".
  return {std::move(name), "", "", std::move(help), [&target](const std::string&) {
            target = true;
            return true;
          }};
}

Option FlagAlone(std::string name, std::string help, bool& target) {
  Option option = Flag(std::move(name), std::move(help), target);
  option.alone = true;
  return option;
}

Option Text(std::string name, std::string valueName, std::string needs, std::string help,
            std::optional<std::string>& target) {
  return {std::move(name), std::move(valueName), std::move(needs), std::move(help),
          [&target](const std::string& value) {
            // An empty value is refused, so "--out=" ends with the option's needs message.
            if (value.empty()) return false;
            target = value;
            return true;
          }};
}

Option WholeNumber(std::string name, std::string valueName, int low, int high, std::string needs,
                   std::string help, int& target) {
  return {std::move(name), std::move(valueName), std::move(needs), std::move(help),
          [&target, low, high](const std::string& text) {
            int value = 0;
            const char* end = text.data() + text.size();
            // from_chars rejects a leading '+' or blank, and an out-of-range number. stop != end
            // rejects trailing text such as "12x". "07" is accepted as 7.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error != std::errc{} || stop != end || value < low || value > high) return false;
            target = value;
            return true;
          }};
}

Option Rate(std::string help, std::optional<int>& percent) {
  return {"--rate", "X", "a number from 0.5 to 3, times the voice's normal rate, such as 1.5",
          std::move(help), [&percent](const std::string& text) {
            const auto rate = ParseRateFactor(text);
            // On refusal, the percent is left as it was.
            if (rate) percent = *rate;
            return rate.has_value();
          }};
}

Option ListedOnly(bool& target) {
  return Flag("--listed-only", "run the pronunciation table without the book's own rows", target);
}

}  // namespace tarnwell::cli
