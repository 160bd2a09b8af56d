/*
 * Runs one tool: it parses argv after the program's name, answers --help and --version, and
 * reports a wrong command line, all without calling work. Otherwise it runs work and turns any
 * escaping exception into one "program: reason" line on standard error plus an exit status.
 */
#include "tools/cli/tool_main.h"

#include <iostream>
#include <vector>

#include "speech/listener_choices.h"

namespace tarnwell::cli {
namespace {

int Report(const CommandLine& commandLine, const std::exception& error, int status) {
  // Flushing standard output first puts the tool's partial output ahead of the message when both
  // streams share a terminal.
  std::cout.flush();  // what was printed comes before the reason it ended
  std::cerr << commandLine.Program() << ": " << error.what() << '\n';
  return status;
}

}  // namespace

int RunTool(const CommandLine& commandLine, int argc, char** argv,
            const std::function<int()>& work) {
  // Skips argv[0], the program's name.
  const Parsed parsed = commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.request) {
    case Request::kHelp:
      std::cout << commandLine.Help();
      return kDone;
    case Request::kVersion:
      std::cout << commandLine.VersionLine() << '\n';
      return kDone;
    case Request::kWrong:
      std::cerr << commandLine.Program() << ": " << parsed.error << '\n'
                << commandLine.Usage() << commandLine.Program()
                << " --help describes every option.\n";
      return kUsage;
    case Request::kRun:
      break;
  }
  try {
    return work();
  } catch (const Failure& error) {
    return Report(commandLine, error, error.status());
  } catch (const UnknownVoiceError& error) {
    return Report(commandLine, error, kUsage);
  } catch (const std::exception& error) {
    return Report(commandLine, error, kFailed);
  }
}

}  // namespace tarnwell::cli
