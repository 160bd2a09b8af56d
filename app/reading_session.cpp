#include "app/reading_session.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "app/tarnwell_main.h"
#include "reading/end_of_book.h"
#include "reading/reading_places.h"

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
      // A book the listener opened ends its reading at its end; the reader's
      // own book waits there (its reading ends at its closing words), with
      // nothing to do until a request comes.
      if (nothingLeft_ && window_.ListenersBook()) return End();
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
    case Step::kSayAgain:
      if (window_.closeRequested_) return End();
      return Say(0);  // at once: the pause before it has been heard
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
  if (held_ && (window_.FStopRequested || window_.closeRequested_)) return End();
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
  markup_ = FinishUtterance(wrapped_, window_.FChapter, window_.PronunciationRows());
  Say(pauses_.Before(boundary_, markup_));
}

void ReadingSession::Say(int pauseMs) {
  cutShort_ = false;
  const int place = Place();
  window_.riched->ScrollCaret();
  window_.riched->ShowSpokenRange(place, static_cast<int>(source_->end - source_->begin));
  // The sleep timer pauses here, between two sentences.
  if (!window_.SentenceBegins(place)) paused_ = true;
  if (paused_) return Hold(Step::kSayAgain);
  window_.SentenceSpeaking(place, pauseMs);
  // The pause starts this utterance rather than ending the one before, so
  // that a Stop comes right after the sentence being spoken.
  window_.SpVoice1->SetPauseBeforeNext(pauseMs);
  window_.SpVoice1->SetPronunciationsForNext(window_.BookWordsAt(
      {static_cast<std::size_t>(place), static_cast<std::size_t>(paragraphStart_) + source_->end}));
  heldInput_.emplace(&window_);
  speaking_ = true;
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
  speaking_ = false;
  heldInput_.reset();  // what the user did meanwhile comes next
  if (error) return End(error);
  // Cut short, or heard to its end: a jump or a pause asked for meanwhile
  // wins either way.
  if (const auto to = std::exchange(jumpTo_, std::nullopt)) return StartAt(*to);
  if (paused_) return Hold(Step::kSayAgain);
  // Paused and resumed before the voice fell silent: the sentence was cut
  // short all the same, so it is said again rather than counted as heard.
  if (std::exchange(cutShort_, false)) return Pump(Step::kSayAgain);
  window_.SentenceSpoken();
  if (HoldsEndOfBook(markup_)) return End();
  Go(Step::kSentence);
}

void ReadingSession::Pause() {
  if (std::exchange(paused_, true)) return;
  // The reading holds once the voice has fallen silent, or at its next sentence.
  if (speaking_) {
    cutShort_ = true;
    window_.SpVoice1->Cancel();
  }
}

void ReadingSession::Resume() {
  if (!std::exchange(paused_, false)) return;
  if (const auto next = std::exchange(held_, std::nullopt)) Pump(*next);
}

void ReadingSession::Hold(Step next) {
  cutShort_ = false;
  const bool newlyHeld = !held_;
  held_ = next;
  if (newlyHeld) window_.ReadingPaused();
}

void ReadingSession::JumpTo(int position) {
  if (speaking_) {
    jumpTo_ = position;
    window_.SpVoice1->Cancel();
    return;
  }
  StartAt(position);
}

void ReadingSession::StartAt(int position) {
  const auto paragraphStart =
      ParagraphStartAt(window_.BookText(), static_cast<std::size_t>(std::max(position, 0)));
  window_.riched->SetSelection(static_cast<int>(paragraphStart), 0);
  const std::string paragraph = window_.SelectNextParagraph();
  // Went on from here, the reading starts afresh: no pause before it.
  boundaries_ = BoundaryTracker();
  paragraph_.reset();
  source_.reset();
  waiting_ = false;
  nothingLeft_ = paragraph.empty();
  pending_.reset();  // the step that was next is the old place's
  if (ParagraphReading::IsBlank(paragraph)) {
    if (paused_) return Hold(Step::kParagraph);
    return Go(Step::kParagraph);
  }
  paragraphStart_ = window_.riched->SelStart();
  window_.FVoiceIndex = 0;
  paragraph_.emplace(paragraph);
  const auto offset = static_cast<std::size_t>(position - paragraphStart_);
  bool first = true;
  do {
    wrapped_ = paragraph_->TakeWrappedSentence();
    source_ = paragraph_->LastSentenceSource();
    boundary_ =
        boundaries_.Next(wrapped_, std::exchange(first, false), !paragraph_->HasMoreSentences());
  } while (source_->end <= offset && paragraph_->HasMoreSentences());
  boundaries_ = BoundaryTracker();
  boundary_ = boundaries_.Next(wrapped_, source_->begin == 0, !paragraph_->HasMoreSentences());
  if (paused_) {
    window_.riched->ShowSpokenRange(Place(), static_cast<int>(source_->end - source_->begin));
    return Hold(Step::kSpeak);
  }
  Pump(Step::kSpeak);
}

int ReadingSession::Place() const {
  if (!source_) return -1;
  return paragraphStart_ + static_cast<int>(source_->begin);
}

void ReadingSession::End(std::exception_ptr error) {
  ended_ = true;
  error_ = std::move(error);
  loop_.quit();
}

}  // namespace tarnwell
