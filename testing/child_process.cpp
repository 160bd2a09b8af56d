#include "testing/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwell::test {
namespace {

// Debian's "nobody" and "nogroup".
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

void BecomeOrdinaryUser() {
  // Root's supplementary groups go too, or "nobody" would keep root's group.
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
    ::_exit(kCannotDropRoot);
  }
}

int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  if (child < 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
  return RunInChild([&body] {
    BecomeOrdinaryUser();
    return body();
  });
}

}  // namespace tarnwell::test
