// One reading of the window, from the caret to Stop, the book's closing words
// or a close, taken one step at a time on the window's event loop: between
// the steps the events already waiting are handled (the pump points), and
// while a sentence is spoken the window paints but holds the user's input
// back until the sentence has been heard. A reading can be paused at once and
// sent on from another place, since no step waits for the voice.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <exception>
#include <optional>
#include <string>

#include "app/held_input.h"
#include "reading/paragraph_reading.h"
#include "reading/tracked_text.h"
#include "reading/utterance_boundary.h"
#include "speech/reading_pauses.h"

namespace tarnwell {

class TfTarnwellMain;

class ReadingSession final : public QObject {
  Q_OBJECT

 public:
  // Becomes the window's running reading; one that was running waits under
  // it until this one has ended (a Read during a reading nests).
  explicit ReadingSession(TfTarnwellMain& window);
  // Hands the window back to the reading under it, if any.
  ~ReadingSession() override;

  ReadingSession(const ReadingSession&) = delete;
  ReadingSession& operator=(const ReadingSession&) = delete;

  // Reads until the reading ends, handling the window's events meanwhile;
  // throws the speech error that ended it.
  void Run();

  // A request came that a reading waiting for something to read, or paused,
  // must see: a Stop, a close, the caret moved.
  void Wake();

  // Silences the voice at once: the sentence being spoken is cut short, and
  // nothing more is spoken until Resume, which speaks that sentence again
  // from its start. A Stop or a close ends a paused reading.
  void Pause();
  void Resume();
  bool IsPaused() const { return paused_; }

  // Goes on from the sentence that holds `position` (or the first after it),
  // at once: the sentence being spoken is cut short. Paused, it stays paused
  // there.
  void JumpTo(int position);

  // The start of the sentence being spoken, or taken to be spoken next, in
  // the view's plain text; -1 before the reading has taken one.
  int Place() const;

 private:
  // The steps of a reading, in order; each paragraph repeats the sentence
  // steps, each reading the paragraph steps.
  enum class Step {
    kParagraph,  // stop test, then pump point A
    kFetch,      // select the next paragraph
    kSentence,   // stop test, then pump point B
    kTake,       // split off the next sentence and wrap it, then pump point C
    kSpeak,      // make it ready and speak it
    kSayAgain,   // speak the sentence a pause cut short, from its start
  };

  bool IsRunning() const;
  void Go(Step step);
  // A pump point: `next` runs once the events already waiting have been handled.
  void Pump(Step next);
  void RunPending();
  // Taken back from a reading that ran inside this one.
  void Continue();

  void FetchParagraph();
  void TakeSentence();
  void SpeakSentence();
  void Say(int pauseMs);
  void Spoken(std::exception_ptr error);
  // Paused: nothing happens until Resume (which goes on with `next`), a Stop
  // or a close.
  void Hold(Step next);
  void StartAt(int position);
  void End(std::exception_ptr error = nullptr);

  TfTarnwellMain& window_;
  QEventLoop loop_;
  bool ended_ = false;
  std::exception_ptr error_;

  std::optional<Step> pending_;  // the step after the pump point under way
  bool posted_ = false;          // RunPending is in the event queue
  bool deferred_ = false;        // it came while a nested reading ran
  bool nothingLeft_ = false;     // the last fetch found the end of the text
  bool waiting_ = false;         // for a Wake, with nothing left to read
  bool speaking_ = false;        // a sentence is with the voice
  bool paused_ = false;
  bool cutShort_ = false;      // a pause cancelled the sentence being spoken
  std::optional<Step> held_;   // paused, and what Resume goes on with
  std::optional<int> jumpTo_;  // where to go once the voice is silent
  std::optional<ParagraphReading> paragraph_;
  int paragraphStart_ = 0;
  bool startsParagraph_ = false;
  std::string wrapped_;
  std::optional<SourceSpan> source_;  // of the sentence taken last
  UtteranceBoundary boundary_ = UtteranceBoundary::kReadingStart;
  std::string markup_;
  // The breaks between this reading's utterances, and the pauses they ask for.
  BoundaryTracker boundaries_;
  ReadingPauses pauses_;
  std::optional<HeldInput> heldInput_;  // while a sentence is spoken
};

}  // namespace tarnwell
