// Window tests on a real X server: the popup menus, the keyboard focus and
// the pixels on the screen as a user meets them, which Qt's offscreen
// platform only imitates.
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyCombination>
#include <QMenu>
#include <QString>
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

namespace tarnwell {
class TfTarnwellMain;
}

// What the tests on the X server do as a user: show the window, press keys,
// walk popup menus, look at the screen. In a namespace of their own, as
// tests that walk menus in their own way keep helpers of the same names.
namespace tarnwell::test::xserver {

// How long a popup menu may take to open on the X server.
inline constexpr int kMenuWaitMs = 10000;

// The popup menu open now, else null.
QMenu* ActivePopup();

// An entry's text as shown, without its accelerator mark.
QString Shown(const QAction& action);

// Shows the window and gives it the keyboard, as a click on it would.
// Fails the running test when the window does not become active.
void ShowActive(TfTarnwellMain& window);

// A key pressed on the X server's keyboard, to whatever has the focus.
void PressKey(TfTarnwellMain& window, QKeyCombination key);

// The popup that opens within kMenuWaitMs; null when none does.
QMenu* WaitForPopup();

// Moves the highlight down to the entry that starts with `start`; false when
// the menu has none.
bool DownTo(QMenu& menu, const QString& start);

// The whole screen as the X server holds it.
QImage GrabScreen();

}  // namespace tarnwell::test::xserver

// As QTEST_MAIN, on a private X server.
#define TARNWELL_X_TEST_MAIN(TestObject)                                  \
  int main(int argc, char** argv) {                                       \
    return tarnwell::test::RunOnPrivateXServer(argc, argv, [argc, argv] { \
      TestObject tests;                                                   \
      return QTest::qExec(&tests, argc, argv);                            \
    });                                                                   \
  }
