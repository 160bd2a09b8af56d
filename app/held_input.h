// Holds back the user's input to one window for a while, so that clicks and
// keys made meanwhile reach the window later, in order, as if just made.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace tarnwell {

// While alive, every mouse, key, shortcut and context-menu event for a widget
// of `window` is kept instead of delivered (other windows get theirs). When
// it ends, the kept events are posted again in the order they came, so they
// are handled the next time events are processed.
class HeldInput final : public QObject {
 public:
  explicit HeldInput(QWidget* window);
  ~HeldInput() override;

  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

  // True for the kinds of event that are held.
  static bool IsHeldKind(const QEvent& event);

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  struct Kept {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  QWidget* window_;
  std::vector<Kept> kept_;
};

}  // namespace tarnwell
