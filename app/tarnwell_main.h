// The reader's one window: the book in a text view, the read loop with Stop,
// one bookmark, a font-size button and a panel of links.
#pragma once

#include <QAbstractButton>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/link_label.h"
#include "app/reader_settings.h"
#include "app/rich_text_view.h"
#include "app/status_line.h"
#include "platform/book.h"
#include "platform/book_pronunciations.h"
#include "platform/book_shelf.h"
#include "platform/program_locations.h"
#include "platform/reader_book.h"
#include "reading/pronunciation_table.h"
#include "reading/reading_places.h"
#include "speech/listener_choices.h"
#include "speech/reading_time.h"
#include "speech/sp_voice.h"
#include "speech/speech_engine.h"

namespace tarnwell {

class IniUpdate;
class ReadingSession;

// Connects to a speech engine; throws SpeechError when none can be had.
using EngineConnector = std::function<std::unique_ptr<SpeechEngine>()>;

// The window's caption.
inline constexpr char kCaption[] =
    " Lectorin for Amos Pellinger's \"The Voyage of Jasper Tarnwell\"";

class TfTarnwellMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and its controls, then connects the voice through
  // `connectEngine` (its error propagates and no window is built), then runs
  // FormCreate. `settings` names the file that holds the [Metrics] and
  // [Bookmarks] sections. With `book`, the listener's book opens instead of
  // the reader's own (and the reader's own when that one cannot be read,
  // after its message).
  TfTarnwellMain(const EngineConnector& connectEngine, SettingsLocation settings,
                 std::optional<std::filesystem::path> book = std::nullopt);
  // Runs FormDestroy; its error is shown in the error box.
  ~TfTarnwellMain() override;

  // The controls, owned by the window.
  RichTextView* riched;
  QPushButton* btnRead;
  QPushButton* btnStop;
  QPushButton* btnSetBookmark;
  QPushButton* btnGoToBookmark;
  QPushButton* btnIncreaseFont;
  QFrame* pnlSpeaking;
  QLabel* Label1;
  LinkLabel* lblAmosPellingerLink;
  LinkLabel* lblMillbrookHeronLink;
  LinkLabel* lblNellHarrow;
  LinkLabel* lblQuillReader;
  LinkLabel* lbl4Novels;
  LinkLabel* lblAllSoftware;
  LinkLabel* lblemail;
  QPushButton* btnClose;
  std::unique_ptr<TSpVoice> SpVoice1;
  // Not of the design: the strip under the text view, where it has nothing.
  StatusLine* statusLine;

  // Reading state: set by Stop, the voice index of the paragraph, the chapter.
  bool FStopRequested = false;
  std::int32_t FVoiceIndex = 0;
  std::int32_t FChapter = 0;

  // Start-up: colour, fixed size, font, position, then the book. A book that
  // cannot be loaded raises BookLoadError after everything else has run.
  void FormCreate();
  // Shut-down: saves the position, then clicks Set Bookmark; both reach the
  // settings file in one replacement. Raises IniWriteError when the file
  // cannot be written, and then neither is saved.
  void FormDestroy();

  // Writes what a close writes, the window staying open: for the session
  // manager's request before a logout. Its error is shown in the error box.
  void SaveAsClose();

  // Reads aloud from the caret until Stop, the book's closing words or a
  // close of the window; runs the pending events between sentences. Raises
  // SpeechError from the engine. On a paused reading it resumes that one.
  void btnReadClick();
  // Asks the reading to stop at its next test.
  void btnStopClick();
  // Saves the first visible line, the caret and the two reading fields, in
  // one replacement of the settings file. Raises IniWriteError, and then
  // none of them is saved.
  void btnSetBookmarkClick();
  // Restores what Set Bookmark saved and scrolls there. Raises
  // std::overflow_error "Integer overflow" when the line difference does not fit.
  void btnGoToBookmarkClick();
  // Steps the text up the 16/24/36/48 point ladder in Georgia.
  void btnIncreaseFontClick();
  void lblAmosPellingerLinkClick();
  void lblMillbrookHeronLinkClick();
  void lblNellHarrowClick();
  void lblQuillReaderClick();
  void lbl4NovelsClick();
  void lblAllSoftwareClick();
  void lblemailClick();
  // The voice's bookmark event; the markup carries no bookmarks, so it does nothing.
  void SpVoice1Bookmark();

  // Selects from the caret through the next line feed (or to the end of the
  // text when none follows), gives the view the focus and returns the
  // selection (code page 1252); "" when the caret is at the end of the text,
  // leaving the caret where the selection ended.
  std::string SelectNextParagraph();

  // The listener's speed and voice, used from the next sentence on and saved
  // in [Speech] at close. A rate is kept within 50..300 %; a voice id that is
  // neither offered nor a system voice means the book's own voice. Choosing a
  // system voice (or leaving one) changes the engine, and throws SpeechError,
  // keeping the voice in use, when that engine cannot be had.
  const ListenerChoices& Choices() const { return choices_; }
  const std::vector<VoiceOption>& OfferedVoices() const { return offeredVoices_; }
  void SetRatePercent(int percent);
  void SetVoiceId(const std::string& id);
  // Moves `step` places through the book's own voice and the offered ones.
  void StepVoice(int step);
  // Why a system voice saved in the settings does not speak; "" when it does
  // or none was saved.
  const std::string& SystemVoiceNote() const { return systemVoiceNote_; }

  // True while a reading runs, a nested one included.
  bool IsReading() const { return !readings_.empty(); }

  // ---- The listener's controls beyond the design's buttons ----

  // Pause silences the voice at once; Resume speaks the interrupted sentence
  // again from its start. Both do nothing without a reading (or, Resume,
  // when it is not paused).
  bool IsPaused() const;
  void Pause();
  void Resume();
  void TogglePause();

  // Where the reading stands: the start of the sentence being spoken during
  // a reading, else the caret.
  int Place() const;
  // Moves to `position`: the caret when idle; a reading goes on from there
  // at once. The chapter number follows.
  void JumpTo(int position);
  // The previous or next sentence or paragraph, as the reading splits them;
  // nothing happens at either end of the book.
  void Skip(SkipUnit unit, bool forward);

  // The book's chapters: title, level and position. Today the headings the
  // reading itself recognises.
  const std::vector<TocEntry>& Chapters() const { return chapters_; }
  // The index in Chapters() of the chapter the place is in; nullopt before
  // the first.
  std::optional<std::size_t> CurrentChapter() const;
  // A chapter starts after (forward) or before the place.
  bool HasChapter(bool forward) const;
  // The next chapter, or back to the start of this one (from its start, the
  // one before).
  void SkipChapter(bool forward);
  void GoToChapter(std::size_t index);
  // The estimated length of the chapter the place is in, at the current
  // speed and voice; nullopt before the book's timeline is known.
  std::optional<double> ChapterSeconds() const;

  // Goes to where the last close stopped (the bookmark it saved, read at
  // start) and reads from there.
  void ContinueWhereIStopped();
  // [Reader] ResumeAtStart: go there at start by itself.
  bool ResumesAtStart() const { return resumeAtStart_; }
  void SetResumeAtStart(bool resume);

  // The sleep timer: after `duration`, or at the end of the chapter, the
  // reading pauses at the end of its sentence and the place is kept as a
  // close keeps it.
  void StartSleepTimer(std::chrono::milliseconds duration);
  void SleepAtChapterEnd();
  void StopSleepTimer();
  // The running timer's full duration; nullopt when none runs.
  std::optional<std::chrono::milliseconds> SleepDuration() const;
  bool SleepsAtChapterEnd() const { return sleepAt_.has_value(); }

  // Ctrl+minus and Ctrl+plus: down and up the Font Size + ladder.
  void StepFontDown();
  void StepFontUp();

  // Shift+F10 and the Menu key: the text view's menu at the caret.
  void OpenContextMenuAtCaret();
  // The chapters alone, at the caret.
  void OpenChaptersMenu();
  // F6: the focus into the text.
  void FocusText();

  // Where the export's save dialog opens: the folder last saved to, else the
  // Music folder, else home; and keeping the folder chosen.
  QString ExportFolder() const;
  void KeepExportFolder(const QString& folder);

  // Clicks `button` as the user would, once the window next takes a click:
  // at once when idle, at the read loop's next pump point during a reading.
  // For requests that come from outside the window (the media keys).
  void ClickAtPumpPoint(QAbstractButton* button);
  // Runs `action` once the window next takes its input, as a click would be
  // handled: after the event being handled has returned when idle, at the
  // read loop's next pump point during a reading. For what a popup menu
  // chooses: the menu's own handling must have ended before work that may
  // wait for speech (and so run events that delete the menu) begins.
  void RunAtPumpPoint(std::function<void()> action);

  // ---- The listener's own books ----

  // Opens the book at `path` in place of the one shown, saving the place in
  // that one, and goes to where the listener was in it (the start when the
  // file changed since). A reading is stopped first, and the book opens once
  // it has ended. Raises the loader's error, naming the file, and then the
  // book shown stays as it was.
  void OpenBook(const std::filesystem::path& path);
  // Opens the reader's own book again, at the place its last close kept.
  void OpenReadersBook();
  // "Open Book…": a file dialog; the chosen file opens.
  void ChooseBookToOpen();
  // The shown book's title and author (UTF-8; the author empty when unknown).
  QString BookTitle() const;
  QString BookAuthor() const;
  // The listener's book shown (its absolute path); nullopt for the reader's own.
  const std::optional<std::filesystem::path>& ListenersBook() const { return listenersBook_; }
  // The books opened last, newest first, as the "Recent Books" menu lists them.
  std::vector<std::string> RecentBooks() const;
  // Their titles, in the same order; "" for a book that has none (a text
  // file) or was last opened before titles were kept.
  std::vector<std::string> RecentBookTitles() const;
  // The replacement rows a reading of the shown book uses: the novel's own
  // words ("the bow" of a ship, its names) only in the reader's own book;
  // elsewhere they misfire ("the bow" of a rainbow).
  const PronunciationTable& PronunciationRows() const;
  // The shown book's own pronunciations for the sentence read from `place`
  // in the view's plain text (an EPUB's lexicons and phoneme spans).
  std::vector<WordPronunciation> BookWordsAt(SourceSpan place) const;

 signals:
  // A reading began (true), or the last running one ended (false).
  void ReadingChanged(bool reading);
  // The running reading fell silent on a pause (true), or resumed (false).
  void PauseChanged(bool paused);
  // The place moved: a sentence began, or a skip or jump.
  void PlaceChanged();

 protected:
  bool event(QEvent* event) override;
  // A close asked for during a reading ends it (see btnReadClick) and then
  // closes the window; the caption says so until the reading has ended.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class ReadingSession;

  void BuildControls();
  void DescribeControls();
  QPushButton* AddButton(const char* caption, QRect geometry);
  LinkLabel* AddLink(const char* caption, int top);
  void ConnectHandlers();
  void InitializeForm();
  void RestoreWindowPosition();
  void SaveWindowPosition();
  void OpenLink(const char* address);
  void InstallListenerKeys();
  void RestoreListenerChoices();
  void SaveListenerChoices();
  void InstallControlKeys();
  void RestoreControls();
  void SaveControls();
  // What a close writes: the position, the bookmark, the listener's choices
  // and the controls' settings, in one replacement of the file. Raises
  // IniWriteError, and then none of it is saved.
  void WriteClosingSettings();
  void ApplyFontSize(int points);
  // The book's chapters (its table of contents), and the timeline of its
  // reading.
  void LoadChapters(std::vector<TocEntry> chapters);
  std::int32_t ChapterNumberAt(int position) const;
  // JumpTo a chapter's heading, shown at the top of the view.
  void JumpToChapterAt(int heading);
  // The view's plain text in code page 1252, made again only when it changed.
  const std::string& BookText() const;
  void UpdateStatus();
  // The book's caption: the design's for the reader's own book.
  QString BookCaption() const;
  // Tells assistive technology which book the text view holds.
  void DescribeBook();
  // Shows a book that has been read in, at its place.
  void ShowListenersBook(const std::filesystem::path& path, Book book, const FileStamp& stamp);
  void ShowReadersBook(const Book& book);
  // Keeps the place in the book shown before another one opens; as a close
  // does for the reader's own book.
  void LeaveBook();
  // Queues the place in the listener's book shown on `settings`.
  void KeepListenersPlace(IniUpdate& settings);
  // Queues the title of the listener's book shown, for Recent Books.
  void KeepListenersTitle(IniUpdate& settings, const std::string& title);
  void InstallBookOpening();
  // Go To Bookmark in the book shown.
  void GoToBookmarkHere();
  // Runs `action` once the running reading has ended (at once without one),
  // stopping it; the last such request wins.
  void AfterReading(std::function<void()> action);
  // Shows `message` in the status line for a moment.
  void Flash(const QString& message);

  // What a reading tells the window (see ReadingSession): a sentence at
  // `place` is about to be spoken (false: the sleep timer pauses the reading
  // here instead); it is spoken after `pauseMs`; it was heard to its end;
  // the reading fell silent on a pause.
  bool SentenceBegins(int place);
  void SentenceSpeaking(int place, int pauseMs);
  void SentenceSpoken();
  void ReadingPaused();
  // Runs `write` on the settings writes of the action under way (a close),
  // else on writes of its own that reach the file when it returns.
  void WriteSettings(const std::function<void(IniUpdate&)>& write);

  // Before each write of the settings file: makes its folder when it lies
  // under the config home. A failure shows in the write itself.
  void PrepareSettingsWrite() const;

  std::filesystem::path settingsFile_;
  bool settingsFolderMadeOnWrite_ = false;
  IniUpdate* closingWrites_ = nullptr;
  EngineConnector connectEngine_;  // the built-in engine, again after a system voice
  ListenerChoices choices_;
  std::vector<VoiceOption> offeredVoices_;
  bool systemVoiceSpeaks_ = false;
  std::string systemVoiceNote_;
  std::string keptSystemVoice_;  // saved, not reachable at start, not yet replaced
  // The readings in progress, the running one last: a Read during a reading
  // runs a reading inside it.
  std::vector<ReadingSession*> readings_;
  bool closeRequested_ = false;

  std::vector<TocEntry> chapters_;
  std::vector<std::size_t> chapterStarts_;
  std::vector<TimedPlace> timeline_;  // the whole book's, for the time left
  PaceCorrection pace_;
  double sentenceEstimate_ = 0;  // seconds, of the sentence being spoken
  QElapsedTimer sentenceClock_;
  mutable std::string bookText_;
  mutable int bookTextRevision_ = -1;
  bool resumeAtStart_ = false;
  std::optional<StoppedPlace> lastClose_;
  QTimer sleepTimer_;
  bool sleepDue_ = false;       // the timer ran out: pause before the next sentence
  std::optional<int> sleepAt_;  // pause at the first sentence from here on
  bool sleepPausing_ = false;   // the pause under way is the sleep timer's

  std::optional<std::filesystem::path> listenersBook_;
  FileStamp listenersBookStamp_;  // as the file was when it opened
  QString listenersBookTitle_;
  QString listenersBookAuthor_;
  BookPronunciations bookPronunciations_;
  std::function<void()> afterReading_;
  QPointer<QWidget> openBookDialog_;
  std::optional<std::filesystem::path> startingBook_;  // asked for at start
};

// The one window of the program while it exists, else null.
extern TfTarnwellMain* fTarnwellMain;

}  // namespace tarnwell
