/*
 * Checks RunInChild and RunAsOrdinaryUser. A body's return value comes back as the status, and a
 * death by signal comes back as 128 plus the signal. Changes the body makes stay in the child.
 */
#include "testing/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

TEST(RunInChild, ReturnsTheBodysResultOrTheSignalThatEndedIt) {
  EXPECT_EQ(RunInChild([] { return 7; }), 7);
  // SIGKILL cannot be caught, so the child dies before return 0 and the status is 128+SIGKILL.
  EXPECT_EQ(RunInChild([] {
              ::raise(SIGKILL);
              return 0;
            }),
            128 + SIGKILL);
}

TEST(RunInChild, LeavesTheParentAsItWas) {
  int touched = 0;
  EXPECT_EQ(RunInChild([&] {
              touched = 1;
              return 0;
            }),
            0);
  // The child changed only its own copy of touched.
  EXPECT_EQ(touched, 0) << "the body ran in the test's own process";
}

// What the permission tests rely on: the child is neither root nor in root's
// group, and a folder only root may write in refuses it.
TEST(RunAsOrdinaryUser, TheChildHasNoneOfRootsRights) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root has rights to drop";
  // The everyone-reads mode lets the child reach the folder while only root may write in it.
  const TestFolder rootsOnly("roots_only", FolderAccess::kEveryoneReads);
  const int status = RunAsOrdinaryUser([&] {
    if (::geteuid() == 0 || ::getegid() == 0) return 1;
    // getgroups(0, nullptr) returns the number of supplementary groups, which sizes the vector for
    // the second call.
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
    ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (const gid_t group : groups) {
      if (group == 0) return 2;
    }
    if (::access(rootsOnly.path().c_str(), W_OK) == 0) return 3;
    return 0;
  });
  // Each nonzero status names the check that failed in the child.
  EXPECT_EQ(status, 0) << "1: root's user or group, 2: root's supplementary group, 3: may write, "
                       << kCannotDropRoot << ": could not drop root";
}

}  // namespace
}  // namespace tarnwell::test
