/*
 * Runs a child through posix_spawnp with its standard output and standard error both sent into one
 * pipe. It reads that pipe to end of file, then reaps the child and turns its wait status into an
 * exit code. ProgramExists walks PATH, or /usr/bin:/bin when PATH is unset, testing each folder
 * for an executable file.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace tarnwell::testing {

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
  ProgramResult result;
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 copies on stdout and stderr have the
  // flag cleared, so only those stay open there.
  if (arguments.empty() || ::pipe2(out, O_CLOEXEC) != 0) return result;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  pid_t pid = 0;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (failed != 0) {
    ::close(out[0]);
    return result;
  }
  char buffer[4096];
  // The write end is closed first, so read returns 0 once the child closes its copies. Reading
  // before waiting stops a child that fills the pipe from blocking forever.
  for (;;) {
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An end by a signal gives 128 plus the signal number, as shells report it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

bool ProgramExists(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace tarnwell::testing
