// Ends the test process when the code it guards waits forever (on a FIFO, for
// instance): a hang then fails the test at once instead of at ctest's timeout.
#pragma once

#include <unistd.h>

namespace tarnwell::test {

class HangGuard {
 public:
  explicit HangGuard(unsigned seconds = 20) { ::alarm(seconds); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace tarnwell::test
