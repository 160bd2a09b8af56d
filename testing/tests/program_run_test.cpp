/*
 * Tests RunProgram, RunningProgram and ProgramExists with small shell scripts. A table of RunCase
 * rows, each run as one named parameterised test, checks exit codes, output and errors apart or
 * merged, a terminal on standard error, empty input, the working directory and a file size limit.
 * Separate tests cover a program that cannot start, dropping root, reading lines from a live
 * program and finding its children, and ending the program when its object goes.
 */
#include "testing/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

// One run of `sh -c script` and what it must give.
struct RunCase {
  const char* name;
  std::string script;
  // Options and expected output are made from the test's fresh folder, since some cases name it.
  std::function<ProgramOptions(const fs::path& folder)> options;
  int exitCode;
  std::function<std::string(const fs::path& folder)> output;
  std::string errors;
};
// gtest prints a failing case by its name alone.
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

ProgramOptions Default(const fs::path&) {
  return {};
}
std::function<std::string(const fs::path&)> Text(std::string text) {
  return [text](const fs::path&) { return text; };
}

// A run ended by a signal is expected as 128 plus its number: SIGTERM, 15, gives 143.
const RunCase kRunCases[] = {
    {"ExitCode", "exit 3", Default, 3, Text(""), ""},
    {"SignalThatEndedIt", "kill -TERM $$", Default, 128 + SIGTERM, Text(""), ""},
    {"OutputAndErrorsApart", "echo out; echo err >&2; echo more", Default, 0, Text("out\nmore\n"),
     "err\n"},
    {"ErrorsWithTheOutputInTheirOrder", "echo out; echo err >&2; echo more",
     [](const fs::path&) { return ProgramOptions{.errorsWithOutput = true}; }, 0,
     Text("out\nerr\nmore\n"), ""},
    {"ErrorsOnATerminal", "test -t 2 && echo terminal; test -t 1 || echo pipe",
     [](const fs::path&) { return ProgramOptions{.errorsOnTerminal = true}; }, 0,
     Text("terminal\npipe\n"), ""},
    {"NothingOnStandardInput", "cat", Default, 0, Text(""), ""},
    {"InTheWorkingDirectory", "pwd",
     [](const fs::path& folder) { return ProgramOptions{.workingDirectory = folder}; }, 0,
     [](const fs::path& folder) { return folder.string() + "\n"; }, ""},
    {"FileSizeLimitMakesALargerWriteFail",
     "head -c 10000 /dev/zero 2>/dev/null > big; echo $?; wc -c < big",
     [](const fs::path& folder) {
       // With a 4096-byte limit, head cannot write all 10000 bytes: the expected 1 is head's
       // failing status and 4096 the bytes that reached big.
       return ProgramOptions{.fileSizeLimit = 4096, .workingDirectory = folder};
     },
     0, Text("1\n4096\n"), ""},
    // A program that fills the error pipe before it writes its output must not
    // wait for the test, nor the test for it.
    {"ManyErrorsBeforeTheOutput", "head -c 200000 /dev/zero | tr '\\0' e >&2; echo done", Default,
     0, Text("done\n"), std::string(200000, 'e')},
};

class RunProgramTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunProgramTest, GivesTheExitCodeAndWhatItPrinted) {
  const RunCase& c = GetParam();
  const TestFolder folder("program_run");
  // Each script is one string given to sh -c; the options come from the case, built from this
  // test's folder.
  const ProgramResult result = RunProgram({"sh", "-c", c.script}, c.options(folder.path()));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  EXPECT_EQ(result.output, c.output(folder.path()));
  // On a mismatch the message gives the size of the errors ahead of their text.
  EXPECT_TRUE(result.errors == c.errors) << result.errors.size() << " bytes: " << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Runs, RunProgramTest, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunProgram, AProgramThatCannotStartEndsWith127) {
  // A missing path and a name not found on PATH must both give 127.
  EXPECT_EQ(RunProgram({"/nonexistent/program"}).exitCode, 127);
  EXPECT_EQ(RunProgram({"tarnwell-no-such-program"}).exitCode, 127);
}

TEST(RunProgram, AsOrdinaryUserRunsAsNobody) {
  // Becoming another user needs root; the expected uid is 65534.
  if (::geteuid() != 0) GTEST_SKIP() << "only root has rights to drop";
  const ProgramResult result = RunProgram({"id", "-u"}, {.asOrdinaryUser = true});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "65534\n");
}

TEST(RunningProgram, ReadsLinesAsTheyComeAndFindsItsChildren) {
  // sleep runs in the background between the two echoes, so after the second line the shell has
  // one child; killing it lets wait return, the shell print after and exit 0.
  RunningProgram program({"sh", "-c", "echo first; sleep 60 & echo second; wait; echo after"});
  EXPECT_EQ(program.ReadLine(), "first");
  EXPECT_EQ(program.ReadLine(), "second");
  const std::vector<pid_t> children = program.Children();
  ASSERT_EQ(children.size(), 1u) << "the sleep";
  ::kill(children.front(), SIGKILL);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.output(), "after\n");
  // Once the program has been waited for, no children are found.
  EXPECT_TRUE(program.Children().empty());
}

TEST(RunningProgram, IsKilledWhenItGoes) {
  pid_t pid = -1;
  {
    RunningProgram program({"sleep", "60"});
    pid = program.pid();
    ASSERT_GT(pid, 0);
  }
  // Signal 0 only tests for the process; a nonzero result means no process with that pid remains
  // after the object went.
  EXPECT_NE(::kill(pid, 0), 0) << "still running";
}

TEST(ProgramExists, LooksInThePath) {
  EXPECT_TRUE(ProgramExists("sh"));
  EXPECT_FALSE(ProgramExists("tarnwell-no-such-program"));
}

}  // namespace
}  // namespace tarnwell::test
