/*
 * Builds a bash command line that runs the pipeline tool, under timeout when given a limit and
 * with its input written to a file of the running test's own, and returns its status and merged
 * output.
 */
#include "testing/tools/pipeline_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/file_contents.h"
#include "testing/program_run.h"
#include "testing/test_folder.h"

namespace tarnwell {

std::string UniqueTempPath(const std::string& suffix) {
  // One folder per process, made on the first call and shared by each test after it.
  static const test::TestFolder folder("pipeline");
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name
  return (folder / (name + "_" + suffix)).string();
}

RunResult RunPipeline(const std::string& arguments, const std::optional<std::string>& input,
                      std::optional<std::chrono::seconds> timeLimit) {
  std::string command = std::string(TARNWELL_PIPELINE_EXE) + " " + arguments;
  if (timeLimit) command = "timeout " + std::to_string(timeLimit->count()) + " " + command;
  if (input) {
    const std::string inputPath = UniqueTempPath("input.txt");
    test::WriteFile(inputPath, *input);
    // Single quotes keep a path with spaces as one bash word.
    command += " '" + inputPath + "'";
  }
  const test::ProgramResult run =
      test::RunProgram({"bash", "-c", command}, {.errorsWithOutput = true});
  return {run.exitCode, run.output};
}

}  // namespace tarnwell
