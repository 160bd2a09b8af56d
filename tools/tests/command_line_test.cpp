// The command-line front of the three tools, run for real: what each says and
// the status it ends with for a command line right or wrong, one wording for
// one mistake in every tool, and a help that describes every option the
// parser takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/file_contents.h"
#include "testing/program_run.h"
#include "testing/test_folder.h"
#include "tools/book_rtf.h"
#include "tools/export/export_options.h"
#include "tools/make_book_options.h"
#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// The three tools under test; Executable, Name and CommandLineOf each map a value to what the
// tests need of that tool.
enum class Tool { kPipeline, kExport, kMakeBook };

// The built tool's path, from a macro the build defines; the final "" is reached only for a value
// outside the three enumerators.
const char* Executable(Tool tool) {
  switch (tool) {
    case Tool::kPipeline:
      return TARNWELL_PIPELINE_EXE;
    case Tool::kExport:
      return TARNWELL_EXPORT_EXE;
    case Tool::kMakeBook:
      return TARNWELL_MAKE_BOOK_EXE;
  }
  return "";
}

// The name each tool puts before its messages on standard error, as "<name>: ", and after "usage:
// " in its usage line.
const char* Name(Tool tool) {
  switch (tool) {
    case Tool::kPipeline:
      return "tarnwell-pipeline";
    case Tool::kExport:
      return "tarnwell-export";
    case Tool::kMakeBook:
      return "tarnwell-make-book";
  }
  return "";
}

// The tool's own command line, as its parser knows it.
cli::CommandLine CommandLineOf(Tool tool) {
  // The options go nowhere: only the list is looked at.
  static PipelineOptions pipeline;
  static ExportOptions exportOptions;
  static MakeBookOptions makeBook;
  // Each call builds a fresh cli::CommandLine over the matching static options; ToolHelp reads
  // only its Options() and Arguments().
  switch (tool) {
    case Tool::kPipeline:
      return PipelineCommandLine(pipeline);
    case Tool::kExport:
      return ExportCommandLine(exportOptions);
    case Tool::kMakeBook:
      return MakeBookCommandLine(makeBook);
  }
  // Reached only for a value outside the enum; the empty command line has no options, so ToolHelp
  // would then fail on a missing --help.
  return cli::CommandLine("", "");
}

// Runs the built tool in a folder of the test's own (SOURCE in an argument
// stands for the short book's source folder, FOLDER for the test's folder).
test::ProgramResult RunTool(Tool tool, std::vector<std::string> arguments,
                            const test::TestFolder& folder) {
  // Only the first occurrence of each word in an argument is replaced, SOURCE before FOLDER:
  // "FOLDER/book.rtf" becomes "<test folder>/book.rtf", while "SOURCE/SOURCE" keeps its second
  // word.
  for (std::string& argument : arguments) {
    for (const auto& [word, path] :
         {std::pair<std::string, std::string>{"SOURCE", TARNWELL_SHORT_BOOK_SOURCE},
          {"FOLDER", folder.path().string()}}) {
      if (const auto at = argument.find(word); at != std::string::npos) {
        argument.replace(at, word.size(), path);
      }
    }
  }
  // The executable goes in front only after the substitution, so its path is never touched by the
  // placeholder replacement.
  arguments.insert(arguments.begin(), Executable(tool));
  test::ProgramOptions options;
  // Relative paths such as "a.rtf" resolve inside the test's folder, so a tool that wrongly writes
  // something leaves it there and not in the build tree.
  options.workingDirectory = folder.path();
  return test::RunProgram(arguments, options);
}

// find returns npos when there is no newline, and substr(0, npos) keeps the whole text, so output
// without a newline is its own first line and empty output gives "".
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

struct CliCase {
  const char* name;
  Tool tool;
  std::vector<std::string> arguments;
  // 0 for done, 1 for failed and 2 for a wrong command line, the statuses the help must list (see
  // ToolHelp).
  int exitCode;
  // The first line the tool prints: on standard output for status 0, else on
  // standard error, where it follows "<tool>: ". Compared whole, or as its
  // start when it ends in "...".
  std::string firstLine;
  bool usageFollows = false;  // a wrong command line: the usage and where the help is follow
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kVersion = TARNWELL_EXPECTED_VERSION;
// One wording shared by every --rate mistake, whether the value is a word, follows "=", or is out
// of range in either tool.
const std::string kRateNeeds =
    "--rate needs a number from 0.5 to 3, times the voice's normal rate, such as 1.5";

// Each row runs once as its own test named after the row; names must stay unique and made of
// letters and digits for gtest.
const CliCase kCliCases[] = {
    // tarnwell-pipeline
    {"PipelineHelp", Tool::kPipeline, {"--help"}, 0, "usage: tarnwell-pipeline [--listed-only]..."},
    {"PipelineHelpAsksForNothingElse",
     Tool::kPipeline,
     {"--plain", "--help", "/no/such/book.txt"},
     0,
     "usage: tarnwell-pipeline ..."},
    {"PipelineVersion", Tool::kPipeline, {"--version"}, 0, "tarnwell-pipeline " + kVersion},
    {"PipelineUnknownOption", Tool::kPipeline, {"--loud"}, 2, "unknown option --loud", true},
    {"PipelineUnknownShortOption", Tool::kPipeline, {"-x"}, 2, "unknown option -x", true},
    {"PipelineMissingValue", Tool::kPipeline, {"--wav"}, 2, "--wav needs a file name", true},
    {"PipelineEmptyValue", Tool::kPipeline, {"--wav", ""}, 2, "--wav needs a file name", true},
    {"PipelineBadRate", Tool::kPipeline, {"--phonemes", "--rate", "fast"}, 2, kRateNeeds, true},
    {"PipelineBadRateAfterAnEqualsSign",
     Tool::kPipeline,
     {"--phonemes", "--rate=9"},
     2,
     kRateNeeds,
     true},
    {"PipelineBadChoice",
     Tool::kPipeline,
     {"--engine", "festival"},
     2,
     "--engine needs espeak-ng or speech-dispatcher",
     true},
    {"PipelineFlagGivenAValue",
     Tool::kPipeline,
     {"--plain=yes"},
     2,
     "--plain takes no value",
     true},
    {"PipelineTwoInputs",
     Tool::kPipeline,
     {"a.txt", "b.txt"},
     2,
     "unexpected argument b.txt",
     true},
    {"PipelineOptionsThatDoNotGoTogether",
     Tool::kPipeline,
     {"--engine", "espeak-ng", "--wav", "o.wav"},
     2,
     "--wav and --phonemes cannot be used with --engine",
     true},
    // Known only once the engine is asked: wrong all the same, without the usage.
    {"PipelineUnknownVoice",
     Tool::kPipeline,
     {"--phonemes", "--voice", "Nobody"},
     2,
     "unknown voice \"Nobody\" (tarnwell-pipeline --voices lists them)"},
    {"PipelineMissingInputNamesTheSystemsReason",
     Tool::kPipeline,
     {"/no/such/book.txt"},
     1,
     "Cannot open file /no/such/book.txt: No such file or directory"},
    {"PipelineUnwritableWavNamesTheSystemsReason",
     Tool::kPipeline,
     {"--wav", "/no/such/folder/out.wav", "SOURCE/front.txt"},
     1,
     "Cannot create WAV file /no/such/folder/out.wav: No such file or directory"},
    {"PipelineDoubleDashEndsTheOptions",
     Tool::kPipeline,
     {"--plain", "--", "--trace"},
     1,
     "Cannot open file --trace: No such file or directory"},
    // tarnwell-export
    {"ExportHelp", Tool::kExport, {"--help"}, 0, "usage: tarnwell-export [--split]..."},
    {"ExportVersion", Tool::kExport, {"--version"}, 0, "tarnwell-export " + kVersion},
    {"ExportUnknownOption", Tool::kExport, {"--loud"}, 2, "unknown option --loud", true},
    {"ExportMissingValue", Tool::kExport, {"-o"}, 2, "-o needs a path", true},
    {"ExportBadRate", Tool::kExport, {"--rate", "3.5"}, 2, kRateNeeds, true},
    {"ExportBadNumber",
     Tool::kExport,
     {"--jobs", "0"},
     2,
     "--jobs needs a number of worker processes from 1 to 256",
     true},
    {"ExportNumberWithAUnit",
     Tool::kExport,
     {"--bitrate=24k"},
     2,
     "--bitrate needs kilobits per second from 12 to 64",
     true},
    {"ExportTwoBooks", Tool::kExport, {"a.rtf", "b.rtf"}, 2, "unexpected argument b.rtf", true},
    {"ExportUnknownVoice",
     Tool::kExport,
     {"--voice", "Nobody", "SOURCE/front.txt"},
     2,
     "unknown voice \"Nobody\" (tarnwell-export --voices lists them)"},
    {"ExportMissingBookNamesTheSystemsReason",
     Tool::kExport,
     {"--voice", "book", "/no/such/book.rtf"},
     1,
     "Cannot open file /no/such/book.rtf: No such file or directory"},
    // tarnwell-make-book
    {"MakeBookHelp",
     Tool::kMakeBook,
     {"--help"},
     0,
     "usage: tarnwell-make-book SOURCE_DIR OUTPUT.rtf"},
    {"MakeBookVersion", Tool::kMakeBook, {"--version"}, 0, "tarnwell-make-book " + kVersion},
    {"MakeBookNoArguments", Tool::kMakeBook, {}, 2, "missing argument SOURCE_DIR", true},
    {"MakeBookOneArgument", Tool::kMakeBook, {"SOURCE"}, 2, "missing argument OUTPUT.rtf", true},
    {"MakeBookThreeArguments",
     Tool::kMakeBook,
     {"SOURCE", "a.rtf", "b.rtf"},
     2,
     "unexpected argument b.rtf",
     true},
    {"MakeBookUnknownOption",
     Tool::kMakeBook,
     {"--loud", "SOURCE", "a.rtf"},
     2,
     "unknown option --loud",
     true},
    {"MakeBookMissingSourceNamesTheSystemsReason",
     Tool::kMakeBook,
     {"/no/such/source", "book.rtf"},
     1,
     "cannot read /no/such/source/front.txt: No such file or directory"},
    {"MakeBookUnwritableOutputNamesTheSystemsReason",
     Tool::kMakeBook,
     {"SOURCE", "/no/such/folder/book.rtf"},
     1,
     "cannot write /no/such/folder/book.rtf: No such file or directory"},
    {"MakeBookWritesTheBook", Tool::kMakeBook, {"SOURCE", "FOLDER/book.rtf"}, 0, ""},
};

class ToolCommandLine : public ::testing::TestWithParam<CliCase> {};

// Runs the tool, checks the status first, then the first line on the stream that status writes to,
// then whether the usage came with it.
TEST_P(ToolCommandLine, SaysWhatItShouldAndEndsWithItsStatus) {
  const CliCase& c = GetParam();
  const test::TestFolder folder("cli");
  const auto result = RunTool(c.tool, c.arguments, folder);
  ASSERT_EQ(result.exitCode, c.exitCode) << result.output << result.errors;
  // A success prints its line bare on standard output, while any failure prefixes the tool's name:
  // "--loud" in the export gives "tarnwell-export: unknown option --loud".
  const std::string prefix = c.exitCode == 0 ? "" : std::string(Name(c.tool)) + ": ";
  const std::string& said = c.exitCode == 0 ? result.output : result.errors;
  const std::string expected = prefix + c.firstLine;
  // A trailing "..." matches a prefix: "usage: tarnwell-pipeline [--listed-only]..." only requires
  // the help to start with "usage: tarnwell-pipeline [--listed-only]".
  if (expected.ends_with("...")) {
    EXPECT_TRUE(said.starts_with(expected.substr(0, expected.size() - 3))) << said;
  } else {
    EXPECT_EQ(FirstLine(said), expected) << said;
  }
  // A success may say nothing on standard error, not even a warning.
  if (c.exitCode == 0) {
    EXPECT_EQ(result.errors, "");
  }
  // The leading newline means the usage must start a later line; the message itself, which is the
  // first line, never matches.
  const std::string usage = "\nusage: " + std::string(Name(c.tool)) + " ";
  if (c.usageFollows) {
    EXPECT_NE(result.errors.find(usage), std::string::npos) << result.errors;
    EXPECT_TRUE(
        result.errors.ends_with(std::string(Name(c.tool)) + " --help describes every option.\n"))
        << result.errors;
    // A rejected command line must write nothing to standard output: it fails before any of the
    // tool's work starts.
    EXPECT_EQ(result.output, "") << "a wrong command line does nothing";
  } else {
    // Failures found after parsing, such as a missing file or an unknown voice, must not be
    // followed by the usage.
    EXPECT_EQ(result.errors.find(usage), std::string::npos) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCommandLine, ::testing::ValuesIn(kCliCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The book tarnwell-make-book writes is the one the source makes, and it
// replaces a book that was there.
TEST(MakeBookCommandLine, WritesTheSourcesBookOverTheOneThere) {
  const test::TestFolder folder("cli-make-book");
  // A file already under the output name proves the tool replaces it rather than refusing or
  // leaving it.
  test::WriteFile(folder / "book.rtf", "an older book");
  const auto result = RunTool(Tool::kMakeBook, {"SOURCE", "FOLDER/book.rtf"}, folder);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const auto built = BuildBookRtf(TARNWELL_SHORT_BOOK_SOURCE);
  ASSERT_TRUE(built.rtf.has_value()) << built.error;
  EXPECT_TRUE(test::ReadFile(folder / "book.rtf") == *built.rtf);
  // The folder must hold only the book, so no temporary file is left beside it after the replace.
  EXPECT_EQ(test::FolderContents(folder.path()), std::vector<std::string>{"book.rtf"});
}

// One mistake, one wording: the same wrong option gives the same message in
// every tool that takes it.
struct SameWordingCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const SameWordingCase& c, std::ostream* os) {
  *os << c.name;
}

class OneWording : public ::testing::TestWithParam<SameWordingCase> {};

// Only the pipeline and export tools run here, both in the same folder with the same arguments.
TEST_P(OneWording, InEveryTool) {
  const test::TestFolder folder("cli-wording");
  const auto pipeline = RunTool(Tool::kPipeline, GetParam().arguments, folder);
  const auto exported = RunTool(Tool::kExport, GetParam().arguments, folder);
  EXPECT_EQ(pipeline.exitCode, 2) << pipeline.errors;
  EXPECT_EQ(exported.exitCode, 2) << exported.errors;
  const std::string pipelineSays = FirstLine(pipeline.errors);
  const std::string exportSays = FirstLine(exported.errors);
  ASSERT_TRUE(pipelineSays.starts_with("tarnwell-pipeline: ")) << pipeline.errors;
  ASSERT_TRUE(exportSays.starts_with("tarnwell-export: ")) << exported.errors;
  // Both lines are compared from their first ": " on, which drops the tool-name prefix:
  // "tarnwell-pipeline: unknown option --loud" and "tarnwell-export: unknown option --loud" both
  // give ": unknown option --loud".
  EXPECT_EQ(pipelineSays.substr(pipelineSays.find(": ")), exportSays.substr(exportSays.find(": ")));
}

INSTANTIATE_TEST_SUITE_P(Mistakes, OneWording,
                         ::testing::Values(SameWordingCase{"RateTooFast", {"--rate", "5"}},
                                           SameWordingCase{"RateNotANumber", {"--rate", "fast"}},
                                           SameWordingCase{"RateMissing", {"--rate"}},
                                           SameWordingCase{"VoiceEmpty", {"--voice", ""}},
                                           SameWordingCase{"UnknownOption", {"--loud"}},
                                           SameWordingCase{"FlagGivenAValue", {"--voices=all"}},
                                           SameWordingCase{"SecondArgument", {"one", "two"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Blanks and line breaks as single blanks: the help's wrapping aside.
std::string OneLine(const std::string& text) {
  // Splitting with >> on whitespace and joining with single blanks turns "--rate RATE\n      the
  // speed" into "--rate RATE the speed", so the help's line wrapping cannot break a match.
  std::string line;
  std::istringstream words(text);
  for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
  return line;
}

class ToolHelp : public ::testing::TestWithParam<Tool> {};

// Every option the parser takes is in the help, with its value and what it
// does; every argument too, and the exit statuses. Nothing in the help names
// an option the parser does not take.
TEST_P(ToolHelp, DescribesEveryOptionTheParserTakes) {
  const test::TestFolder folder("cli-help");
  const auto result = RunTool(GetParam(), {"--help"}, folder);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string help = OneLine(result.output);
  const cli::CommandLine commandLine = CommandLineOf(GetParam());
  std::set<std::string> names;
  // Every option must have non-empty help, and its name, value name and help must appear in the
  // help as one run of words.
  for (const cli::Option& option : commandLine.Options()) {
    names.insert(option.name);
    EXPECT_FALSE(option.help.empty()) << option.name << " is not described";
    // An option without a value name contributes just "name help"; one with a value name V
    // contributes "name V help".
    const std::string entry = OneLine(
        option.name + (option.valueName.empty() ? "" : " " + option.valueName) + " " + option.help);
    // The leading blank makes the entry start at a word, so "-o ..." cannot match inside a longer
    // name such as "--o ...".
    EXPECT_NE(help.find(" " + entry), std::string::npos) << entry << "\nnot in\n" << result.output;
  }
  // The two options every tool's parser must take, checked apart from what the help says.
  EXPECT_TRUE(names.contains("--help") && names.contains("--version"));
  for (const cli::Argument& argument : commandLine.Arguments()) {
    EXPECT_FALSE(argument.help.empty()) << argument.name << " is not described";
    EXPECT_NE(help.find(" " + OneLine(argument.name + " " + argument.help)), std::string::npos)
        << argument.name << "\nnot in\n"
        << result.output;
  }
  // Checked on the one-line form of the help, so the statuses may be laid out on separate lines.
  for (const char* status : {"Exit status: 0 done 1 failed", " 2 a wrong command line"}) {
    EXPECT_NE(help.find(status), std::string::npos) << status << "\nnot in\n" << result.output;
  }
  std::set<std::string> named;
  // An option name counts only at the start of the text or after whitespace, '[' or '|', so
  // "[--split]" and "a|--b" are counted but the hyphen inside "espeak-ng" is not; group 2 is the
  // name itself.
  const std::regex optionName(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), optionName);
       it != std::sregex_iterator(); ++it) {
    named.insert((*it)[2].str());
  }
  // Set equality checks both ways: every parsed option is named in the help, and the help names no
  // option the parser lacks.
  EXPECT_EQ(named, names) << "the options the help names are not those the parser takes";
}

// One help check per tool; the lambda turns each value into the suffix gtest shows in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Tools, ToolHelp,
                         ::testing::Values(Tool::kPipeline, Tool::kExport, Tool::kMakeBook),
                         [](const auto& info) {
                           switch (info.param) {
                             case Tool::kPipeline:
                               return "Pipeline";
                             case Tool::kExport:
                               return "Export";
                             case Tool::kMakeBook:
                               return "MakeBook";
                           }
                           return "";
                         });

}  // namespace
}  // namespace tarnwell
