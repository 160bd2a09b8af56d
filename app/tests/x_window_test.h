// Window tests on a real X server: the popup menus, the keyboard focus and
// the pixels on the screen as a user meets them, which Qt's offscreen
// platform only imitates.
#pragma once

#include <QApplication>
#include <QTest>
#include <functional>

namespace tarnwell::test {

// The exit code of a test that cannot run because Xvfb is not installed.
inline constexpr int kXServerMissing = 77;

// Starts a private X server (Xvfb), runs `runTests` in a QApplication on it
// with Qt's xcb platform, then ends the server by its process id. Returns
// what `runTests` returns; kXServerMissing when Xvfb is not installed, 1
// when it does not start.
int RunOnPrivateXServer(int argc, char** argv, const std::function<int()>& runTests);

}  // namespace tarnwell::test

// As QTEST_MAIN, on a private X server.
#define TARNWELL_X_TEST_MAIN(TestObject)                                  \
  int main(int argc, char** argv) {                                       \
    return tarnwell::test::RunOnPrivateXServer(argc, argv, [argc, argv] { \
      TestObject tests;                                                   \
      return QTest::qExec(&tests, argc, argv);                            \
    });                                                                   \
  }
