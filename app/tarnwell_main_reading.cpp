// The read loop: paragraph by paragraph, sentence by sentence, with the
// pending events run at three fixed points so that Stop and every other click
// get through while the book is read.
#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include "app/button_clicks.h"
#include "app/cp1252_qstring.h"
#include "app/pump_point_action.h"
#include "app/tarnwell_main.h"
#include "reading/paragraph_reading.h"
#include "reading/utterance_boundary.h"
#include "reading/view_reading.h"
#include "speech/reading_pauses.h"

namespace tarnwell {
namespace {

// Runs the events already waiting and returns; never waits for new ones.
void RunPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// With nothing left to read, a reading has nothing to do until an event
// comes (a click, a key, a close): it sleeps until one does.
void WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

// Counts the readings in progress (a Read during a reading nests), tells when
// the outermost one begins and ends, and then carries out a close that was
// asked for meanwhile.
class TfTarnwellMain::ReadingScope {
 public:
  explicit ReadingScope(TfTarnwellMain& window) : window_(window) {
    if (++window_.readingDepth_ == 1) emit window_.ReadingChanged(true);
  }
  ~ReadingScope() {
    window_.riched->ClearSpokenRange();
    if (--window_.readingDepth_ > 0) return;
    emit window_.ReadingChanged(false);
    if (window_.closeRequested_) {
      window_.closeRequested_ = false;
      // Queued, so that an error box of the ending reading comes first.
      QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
  }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  TfTarnwellMain& window_;
};

void TfTarnwellMain::btnReadClick() {
  const ReadingScope reading(*this);
  FStopRequested = false;
  bool nothingLeft = false;
  // The breaks between this reading's utterances, and the pauses they ask for.
  BoundaryTracker boundaries;
  ReadingPauses pauses;
  // A close asked for ends every reading, nested ones too, at the pump point
  // where it is met; one asked for while a sentence is spoken, once it has
  // been spoken.
  for (;;) {
    if (FStopRequested) return;
    // A: before each paragraph is fetched
    if (nothingLeft) {
      WaitForEvents();
    } else {
      RunPendingEvents();
    }
    if (closeRequested_) return;
    const std::string paragraph = SelectNextParagraph();
    nothingLeft = paragraph.empty();
    if (ParagraphReading::IsBlank(paragraph)) continue;
    const int paragraphStart = riched->SelStart();
    FVoiceIndex = 0;
    ParagraphReading sentences(paragraph);
    bool startsParagraph = true;
    while (sentences.HasMoreSentences()) {
      if (FStopRequested) return;
      RunPendingEvents();  // B: before each sentence is split off
      if (closeRequested_) return;
      const std::string wrapped = sentences.TakeWrappedSentence();
      const SourceSpan source = sentences.LastSentenceSource();
      const UtteranceBoundary boundary = boundaries.Next(
          wrapped, std::exchange(startsParagraph, false), !sentences.HasMoreSentences());
      RunPendingEvents();  // C: after it is wrapped; no stop test follows
      if (closeRequested_) return;
      const std::string markup = FinishUtterance(wrapped, FChapter);
      riched->ScrollCaret();
      riched->ShowSpokenRange(paragraphStart + static_cast<int>(source.begin),
                              static_cast<int>(source.end - source.begin));
      // The pause starts this utterance rather than ending the one before, so
      // that a Stop comes right after the sentence being spoken.
      SpVoice1->SetPauseBeforeNext(pauses.Before(boundary, markup));
      SpVoice1->Speak(markup, kSpeakIsXml);
      if (HoldsEndOfBook(markup)) return;
    }
  }
}

void TfTarnwellMain::btnStopClick() {
  FStopRequested = true;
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
  if (readingDepth_ > 0) {
    closeRequested_ = true;
    setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral(" (closes when the reading ends)"));
    event->ignore();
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
