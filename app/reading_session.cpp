#include "reading_session.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "end_of_book.h"
#include "tarnwell_main.h"

namespace tarnwell {

ReadingSession::ReadingSession(TfTarnwellMain& window) : window_(window) {
  window_.readings_.push_back(this);
  if (window_.readings_.size() == 1) emit window_.ReadingChanged(true);
  connect(window_.riched, &RichTextView::CaretMoved, this, &ReadingSession::Wake);
}

ReadingSession::~ReadingSession() {
  window_.riched->ClearSpokenRange();
  // Readings end in the reverse order of their start: an inner one's Run
  // returns before the outer one's can.
  window_.readings_.pop_back();
  if (!window_.readings_.empty()) {
    window_.readings_.back()->Continue();
    return;
  }
  emit window_.ReadingChanged(false);
  if (std::exchange(window_.closeRequested_, false)) {
    // Queued, so that an error box of the ending reading comes first.
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

void ReadingSession::Run() {
  window_.FStopRequested = false;
  Go(Step::kParagraph);
  if (!ended_) loop_.exec();
  if (error_) std::rethrow_exception(error_);
}

bool ReadingSession::IsRunning() const {
  return window_.readings_.back() == this;
}

void ReadingSession::Go(Step step) {
  switch (step) {
    case Step::kParagraph:
      if (window_.FStopRequested) return End();
      // With nothing left to read there is nothing to do until a request comes.
      if (nothingLeft_) {
        waiting_ = true;
        return;
      }
      return Pump(Step::kFetch);  // A
    case Step::kFetch:
      return FetchParagraph();
    case Step::kSentence:
      if (!paragraph_->HasMoreSentences()) return Go(Step::kParagraph);
      if (window_.FStopRequested) return End();
      return Pump(Step::kTake);  // B
    case Step::kTake:
      return TakeSentence();
    case Step::kSpeak:
      return SpeakSentence();
  }
}

void ReadingSession::Pump(Step next) {
  pending_ = next;
  // One call in the queue at a time; a later Pump only changes its step.
  if (std::exchange(posted_, true)) return;
  QMetaObject::invokeMethod(this, &ReadingSession::RunPending, Qt::QueuedConnection);
}

void ReadingSession::RunPending() {
  posted_ = false;
  if (!pending_) return;
  if (!IsRunning()) {
    deferred_ = true;
    return;
  }
  Go(*std::exchange(pending_, std::nullopt));
}

void ReadingSession::Continue() {
  if (std::exchange(deferred_, false)) Pump(*pending_);
  Wake();
}

void ReadingSession::Wake() {
  if (!std::exchange(waiting_, false)) return;
  Pump(Step::kFetch);
}

// A close asked for ends every reading, nested ones too, at the pump point
// where it is met; one asked for while a sentence is spoken, once it has
// been spoken. Each step after a pump point looks.
void ReadingSession::FetchParagraph() {
  if (window_.closeRequested_) return End();
  const std::string paragraph = window_.SelectNextParagraph();
  nothingLeft_ = paragraph.empty();
  if (ParagraphReading::IsBlank(paragraph)) return Go(Step::kParagraph);
  paragraphStart_ = window_.riched->SelStart();
  window_.FVoiceIndex = 0;
  paragraph_.emplace(paragraph);
  startsParagraph_ = true;
  Go(Step::kSentence);
}

void ReadingSession::TakeSentence() {
  if (window_.closeRequested_) return End();
  wrapped_ = paragraph_->TakeWrappedSentence();
  source_ = paragraph_->LastSentenceSource();
  boundary_ = boundaries_.Next(wrapped_, std::exchange(startsParagraph_, false),
                               !paragraph_->HasMoreSentences());
  Pump(Step::kSpeak);  // C: after it is wrapped; no stop test follows
}

void ReadingSession::SpeakSentence() {
  if (window_.closeRequested_) return End();
  markup_ = FinishUtterance(wrapped_, window_.FChapter);
  window_.riched->ScrollCaret();
  window_.riched->ShowSpokenRange(paragraphStart_ + static_cast<int>(source_.begin),
                                  static_cast<int>(source_.end - source_.begin));
  // The pause starts this utterance rather than ending the one before, so
  // that a Stop comes right after the sentence being spoken.
  window_.SpVoice1->SetPauseBeforeNext(pauses_.Before(boundary_, markup_));
  heldInput_.emplace(&window_);
  // The window outlives the voice, whose thread calls back; the reading may
  // not, should the window go first.
  window_.SpVoice1->SpeakThen(
      markup_, kSpeakIsXml,
      [window = &window_, self = QPointer<ReadingSession>(this)](std::exception_ptr error) {
        QMetaObject::invokeMethod(
            window,
            [self, error] {
              if (self) self->Spoken(error);
            },
            Qt::QueuedConnection);
      });
}

void ReadingSession::Spoken(std::exception_ptr error) {
  heldInput_.reset();  // what the user did meanwhile comes next
  if (error) return End(error);
  if (HoldsEndOfBook(markup_)) return End();
  Go(Step::kSentence);
}

void ReadingSession::End(std::exception_ptr error) {
  ended_ = true;
  error_ = std::move(error);
  loop_.quit();
}

}  // namespace tarnwell
