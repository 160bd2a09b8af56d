// Read and Stop, the paragraph a reading takes next, and the requests that
// reach the window while a reading runs (see reading_session.h).
#include <QCoreApplication>
#include <utility>

#include "app/button_clicks.h"
#include "app/cp1252_qstring.h"
#include "app/pump_point_action.h"
#include "app/reading_session.h"
#include "app/tarnwell_main.h"
#include "reading/view_reading.h"

namespace tarnwell {

void TfTarnwellMain::btnReadClick() {
  // Read on a paused reading means "go on": a reading inside it would start
  // after the paragraph selected, and the rest of the paused one would never
  // be heard.
  if (IsPaused()) {
    Resume();
    return;
  }
  ReadingSession reading(*this);
  reading.Run();
}

void TfTarnwellMain::btnStopClick() {
  FStopRequested = true;
  if (IsReading()) readings_.back()->Wake();
}

std::string TfTarnwellMain::SelectNextParagraph() {
  const int start = riched->SelStart() + riched->SelLength();
  riched->SetSelection(start, 0);
  const QString text = riched->PlainText();
  const std::u16string_view whole(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  const std::u16string_view paragraph = NextViewParagraph(whole, static_cast<std::size_t>(start));
  if (paragraph.empty()) return {};
  riched->setFocus();
  riched->SetSelection(start, static_cast<int>(paragraph.size()));
  riched->ScrollCaret();
  return ToCp1252(riched->SelectedText());
}

void TfTarnwellMain::closeEvent(QCloseEvent* event) {
  if (IsReading()) {
    closeRequested_ = true;
    setWindowTitle(BookCaption() + QStringLiteral(" (closes when the reading ends)"));
    event->ignore();
    readings_.back()->Wake();
    return;
  }
  QWidget::closeEvent(event);
}

void TfTarnwellMain::ClickAtPumpPoint(QAbstractButton* button) {
  PostPumpPointClick(button);
}

void TfTarnwellMain::RunAtPumpPoint(std::function<void()> action) {
  QCoreApplication::postEvent(this, new PumpPointAction(std::move(action)));
}

bool TfTarnwellMain::event(QEvent* event) {
  if (event->type() != PumpPointAction::EventType()) return QWidget::event(event);
  static_cast<const PumpPointAction*>(event)->Run();
  return true;
}

}  // namespace tarnwell
