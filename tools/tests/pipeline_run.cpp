/*
 * Runs the tarnwell-pipeline executable through the shell and hands back its exit code with
 * standard output and standard error joined. UniqueTempPath names a file under gtest's TempDir
 * from the test's name and this process id, so concurrent tests and processes don't collide.
 * RunPipeline writes any given input to such a file and appends its quoted path. Arguments are
 * spliced into the command unquoted, so callers quote their own paths.
 */
#include "pipeline_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace tarnwell {

std::string UniqueTempPath(const std::string& suffix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test->name();
  // A parameterised test's name holds '/', which would otherwise turn the file name into a path
  // through a folder.
  std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name
  return ::testing::TempDir() + "tarnwell_" + name + "_" + std::to_string(getpid()) + "_" + suffix;
}

RunResult RunPipeline(const std::string& arguments, const std::optional<std::string>& input) {
  std::string command = std::string(TARNWELL_PIPELINE_EXE) + " " + arguments;
  if (input) {
    const std::string inputPath = UniqueTempPath("input.txt");
    std::ofstream(inputPath, std::ios::binary) << *input;
    command += " '" + inputPath + "'";
  }
  // Error messages go to standard error; folding it into the pipe puts them into out, where the
  // tests compare them.
  command += " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
    out.append(buffer.data(), n);
  }
  // The pointer is released first so its pclose deleter does not close the stream a second time.
  const int status = pclose(pipe.release());
  return {WEXITSTATUS(status), out};
}

}  // namespace tarnwell
