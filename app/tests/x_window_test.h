// Window tests on a real X server: the popup menus, the keyboard focus and
// the pixels on the screen as a user meets them, which Qt's offscreen
// platform only imitates.
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyCombination>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <functional>

namespace tarnwell {
class TfTarnwellMain;
}

namespace tarnwell::test {

// The exit code of a test that cannot run because Xvfb is not installed.
inline constexpr int kXServerMissing = 77;

// Starts a private X server (Xvfb), runs `runTests` in a QApplication on it
// with Qt's xcb platform, then ends the server by its process id. Returns
// what `runTests` returns; kXServerMissing when Xvfb is not installed, 1
// when it does not start.
int RunOnPrivateXServer(int argc, char** argv, const std::function<int()>& runTests);

// How long a test waits for a menu to open, close or fill.
inline constexpr int kMenuWaitMs = 20000;

// The popup menu that has the keyboard, or null.
QMenu* ActivePopup();

// Waits for a popup menu to open; null when none does.
QMenu* WaitForPopup();

// An entry's text as shown, without its accelerator mark.
QString Shown(const QAction& action);
QStringList Entries(const QMenu& menu);

// Moves the highlight with the Down key to the entry whose text starts with
// `start`; false when no entry does.
bool DownTo(QMenu& menu, const QString& start);

// Opens the highlighted entry's submenu with one press of the Right key;
// null when it does not open.
QMenu* RightInto(QMenu& menu);

// Shows the window and gives it the keyboard, as a click on it would.
// Fails the calling test (QVERIFY) when the window system does not.
void ShowActive(TfTarnwellMain& window);

// A key pressed on the X server's keyboard, to whatever has the focus.
void PressKey(TfTarnwellMain& window, QKeyCombination key);

// The whole screen as the X server has it, not as a widget would paint it.
QImage GrabScreen();

}  // namespace tarnwell::test

// As QTEST_MAIN, on a private X server.
#define TARNWELL_X_TEST_MAIN(TestObject)                                  \
  int main(int argc, char** argv) {                                       \
    return tarnwell::test::RunOnPrivateXServer(argc, argv, [argc, argv] { \
      TestObject tests;                                                   \
      return QTest::qExec(&tests, argc, argv);                            \
    });                                                                   \
  }
