/*
 * Runs a test program's tests in a QApplication on a private X server, and reports through its
 * return code when Xvfb is missing or fails to start.
 */
#include "app/tests/x_window_test.h"

#include <cstdio>
#include <cstdlib>

#include "testing/private_x_server.h"

namespace tarnwell::test {

int RunOnPrivateXServer(int argc, char** argv, const std::function<int()>& runTests) {
  if (!XServerInstalled()) {
    std::puts("Xvfb is missing: install xvfb");
    return kXServerMissing;
  }
  const PrivateXServer x;
  if (!x.Running()) {
    std::puts("the private X server did not start");
    return 1;
  }
  ::setenv("DISPLAY", x.Display().c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  int result = 1;
  {
    // Created only after the environment points Qt at the private display and the xcb platform,
    // because Qt picks its platform when the application is constructed.
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    result = runTests();
  }  // the application lets go of the display before the server ends
  return result;
}

}  // namespace tarnwell::test
