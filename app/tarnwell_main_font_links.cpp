// Font Size + and the links panel.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "app/link_addresses.h"
#include "app/tarnwell_main.h"
#include "app/window_layout.h"

namespace tarnwell {
namespace {

// Shows the hourglass while alive; ends on the default cursor, whatever was
// shown before.
class HourglassCursor {
 public:
  HourglassCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

}  // namespace

void TfTarnwellMain::btnIncreaseFontClick() {
  const HourglassCursor hourglass;
  riched->SetTextFont(QStringLiteral("Georgia"), NextFontSize(riched->FontPointSize()));
  btnIncreaseFont->setEnabled(riched->FontPointSize() < kLargestFontSize);
}

void TfTarnwellMain::OpenLink(const char* address) {
  // Whether the desktop could open it is not looked at: the panel's hint says
  // the links need a connection.
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(address)));
}

void TfTarnwellMain::lblAmosPellingerLinkClick() {
  OpenLink(AuthorLinkAddress);
}
void TfTarnwellMain::lblMillbrookHeronLinkClick() {
  OpenLink(SharedTitleLinkAddress);
}
void TfTarnwellMain::lblNellHarrowClick() {
  OpenLink(SharedTitleLinkAddress);
}
void TfTarnwellMain::lblQuillReaderClick() {
  OpenLink(QuillReaderLinkAddress);
}
void TfTarnwellMain::lbl4NovelsClick() {
  OpenLink(NovelsLinkAddress);
}
void TfTarnwellMain::lblAllSoftwareClick() {
  OpenLink(SoftwareLinkAddress);
}
void TfTarnwellMain::lblemailClick() {
  OpenLink(EmailLinkAddress);
}

}  // namespace tarnwell
