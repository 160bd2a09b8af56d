#include "app/tests/x_window_test.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app/tarnwell_main.h"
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
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    result = runTests();
  }  // the application lets go of the display before the server ends
  return result;
}

}  // namespace tarnwell::test

namespace tarnwell::test::xserver {

QMenu* ActivePopup() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QString Shown(const QAction& action) {
  return QString(action.text()).remove(QChar('&'));
}

void ShowActive(TfTarnwellMain& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

void PressKey(TfTarnwellMain& window, QKeyCombination key) {
  QTest::keyClick(window.windowHandle(), key.key(), key.keyboardModifiers());
}

QMenu* WaitForPopup() {
  return QTest::qWaitFor([] { return ActivePopup() != nullptr; }, kMenuWaitMs) ? ActivePopup()
                                                                               : nullptr;
}

bool DownTo(QMenu& menu, const QString& start) {
  for (qsizetype presses = 0; presses <= menu.actions().size(); ++presses) {
    const QAction* active = menu.activeAction();
    if (active != nullptr && Shown(*active).startsWith(start)) return true;
    QTest::keyClick(&menu, Qt::Key_Down);
  }
  return false;
}

QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

}  // namespace tarnwell::test::xserver
