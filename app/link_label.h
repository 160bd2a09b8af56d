// A label that reports a click, for the links panel.
#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace tarnwell {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // What a click does; a screen reader's press of the link comes here.
  void Activate() { emit clicked(); }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
  }
};

}  // namespace tarnwell
