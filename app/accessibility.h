// What a screen reader is told about the window's own kinds of widget, through
// Qt's accessibility bridge (AT-SPI on Linux).
#pragma once

#include <QFrame>

namespace tarnwell {

// A panel that groups other controls; a screen reader presents it as a panel
// rather than as a bare frame.
class Panel : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;
};

// Makes the reader's window a window, each Panel a panel and each LinkLabel a
// link whose press action clicks it. Safe to call more than once; needs a
// QGuiApplication.
void InstallAccessibleKinds();

}  // namespace tarnwell
