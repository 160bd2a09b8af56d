// The listener's controls beyond the design's buttons: pause, skipping,
// chapters, the status line with the time left, the sleep timer, going back
// to where the last close stopped, the font keys and the keys that reach the
// text and its menu.
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "app/controls_menu.h"
#include "app/cp1252_qstring.h"
#include "app/error_box.h"
#include "app/reader_settings.h"
#include "app/reading_session.h"
#include "app/status_text.h"
#include "app/tarnwell_main.h"
#include "app/window_layout.h"
#include "platform/book_shelf.h"
#include "platform/ini_file.h"
#include "reading/paragraph_reading.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

constexpr char kDesignTextFace[] = "MS Sans Serif";
constexpr int kDesignTextPoints = 8;

QString Shown(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

void TfTarnwellMain::InstallControlKeys() {
  const auto key = [this](const QKeySequence& sequence, auto action) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, [this, action] { RunHandler(this, action); });
  };
  key(QKeySequence(Qt::CTRL | Qt::Key_Space), [this] { TogglePause(); });
  key(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
      [this] { Skip(SkipUnit::kSentence, true); });
  key(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
      [this] { Skip(SkipUnit::kSentence, false); });
  key(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down),
      [this] { Skip(SkipUnit::kParagraph, true); });
  key(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), [this] { Skip(SkipUnit::kParagraph, false); });
  key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { SkipChapter(true); });
  key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { SkipChapter(false); });
  key(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { OpenChaptersMenu(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ContinueWhereIStopped(); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] { OpenContextMenuAtCaret(); });
  key(QKeySequence(Qt::Key_Menu), [this] { OpenContextMenuAtCaret(); });
  key(QKeySequence(Qt::Key_F6), [this] { FocusText(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { StepFontDown(); });
  // Ctrl+plus needs Shift on most keyboards; Ctrl+= is the same key without.
  key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { StepFontUp(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { StepFontUp(); });

  sleepTimer_.setSingleShot(true);
  connect(&sleepTimer_, &QTimer::timeout, this, [this] {
    // A reading pauses at the end of its sentence; without one there is
    // nothing to put to sleep.
    sleepDue_ = IsReading() && !IsPaused();
    UpdateStatus();
  });
  connect(riched, &RichTextView::CaretMoved, this, [this] {
    if (!IsReading()) UpdateStatus();
  });
  connect(this, &TfTarnwellMain::ReadingChanged, this, [this] { UpdateStatus(); });
}

// ---- pause ----

bool TfTarnwellMain::IsPaused() const {
  return IsReading() && readings_.back()->IsPaused();
}

void TfTarnwellMain::Pause() {
  if (!IsReading() || IsPaused()) return;
  readings_.back()->Pause();  // ReadingPaused follows once the voice is silent
  UpdateStatus();
}

void TfTarnwellMain::Resume() {
  if (!IsPaused()) return;
  readings_.back()->Resume();
  emit PauseChanged(false);
  UpdateStatus();
}

void TfTarnwellMain::TogglePause() {
  IsPaused() ? Resume() : Pause();
}

// ---- places ----

const std::string& TfTarnwellMain::BookText() const {
  // The text never changes while the window is open but for a load.
  if (bookTextRevision_ != riched->Document().revision()) {
    bookText_ = ToCp1252(riched->PlainText());
    bookTextRevision_ = riched->Document().revision();
  }
  return bookText_;
}

int TfTarnwellMain::Place() const {
  if (IsReading()) {
    const int place = readings_.back()->Place();
    if (place >= 0) return place;
  }
  return riched->SelStart();
}

void TfTarnwellMain::JumpTo(int position) {
  FChapter = ChapterNumberAt(position);
  if (IsReading()) {
    readings_.back()->JumpTo(position);
  } else {
    riched->SetSelection(position, 0);
    riched->ScrollCaret();
  }
  UpdateStatus();
  emit PlaceChanged();
}

void TfTarnwellMain::Skip(SkipUnit unit, bool forward) {
  const auto to = SkipFrom(BookText(), static_cast<std::size_t>(Place()), unit, forward);
  if (to) JumpTo(static_cast<int>(*to));
}

std::optional<std::size_t> TfTarnwellMain::CurrentChapter() const {
  return IndexAt(chapterStarts_, static_cast<std::size_t>(Place()));
}

bool TfTarnwellMain::HasChapter(bool forward) const {
  return NeighbourStart(chapterStarts_, static_cast<std::size_t>(Place()), forward).has_value();
}

void TfTarnwellMain::SkipChapter(bool forward) {
  const auto to = NeighbourStart(chapterStarts_, static_cast<std::size_t>(Place()), forward);
  if (to) JumpToChapterAt(static_cast<int>(*to));
}

void TfTarnwellMain::GoToChapter(std::size_t index) {
  if (index < chapterStarts_.size()) JumpToChapterAt(static_cast<int>(chapterStarts_[index]));
}

void TfTarnwellMain::JumpToChapterAt(int heading) {
  JumpTo(heading);
  // The heading at the top, with its chapter under it: scrolled only as far
  // as needed, it would stand on the bottom line. The reading's own scrolling
  // then finds it in view.
  riched->ScrollToTop(heading);
}

void TfTarnwellMain::LoadChapters(std::vector<TocEntry> chapters) {
  // For rich and plain text, the headings the reading itself recognises; an
  // EPUB's own table of contents comes the same way.
  chapters_ = std::move(chapters);
  chapterStarts_.clear();
  for (const TocEntry& chapter : chapters_) chapterStarts_.push_back(chapter.position);
  timeline_ = ReadingTimeline(BookText());
}

std::int32_t TfTarnwellMain::ChapterNumberAt(int position) const {
  // The number the reading itself records: its heading row, as the heading's
  // own sentence is read.
  const auto index = IndexAt(chapterStarts_, static_cast<std::size_t>(position));
  if (!index) return 0;
  const std::string_view paragraph = NextViewParagraph(
      std::string_view(BookText()), static_cast<std::size_t>(chapterStarts_[*index]));
  if (ParagraphReading::IsBlank(paragraph)) return FChapter;
  ParagraphReading heading(paragraph);
  std::int32_t chapter = FChapter;
  FinishUtterance(heading.TakeWrappedSentence(), chapter, PronunciationRows());
  return chapter;
}

// ---- the place the last close stopped at ----

void TfTarnwellMain::ContinueWhereIStopped() {
  if (lastClose_) JumpTo(lastClose_->cursor);
  if (!IsReading()) btnRead->click();
}

void TfTarnwellMain::SetResumeAtStart(bool resume) {
  resumeAtStart_ = resume;
  WriteSettings([resume](IniUpdate& settings) { WriteResumeAtStart(settings, resume); });
}

void TfTarnwellMain::RestoreControls() {
  const IniFile settings(settingsFile_);
  ApplyFontSize(ReadFontSize(settings));
  resumeAtStart_ = ReadResumeAtStart(settings);
  // A book of the listener's has gone to its own place; the one bookmark is
  // the reader's own book's last close only when it was set there.
  if (listenersBook_) {
    riched->ScrollCaret();
    UpdateStatus();
    return;
  }
  lastClose_ = ReadBookmarkedBook(settings).empty() ? ReadStoppedPlace(settings) : std::nullopt;
  if (resumeAtStart_ && lastClose_) {
    riched->SetSelection(lastClose_->cursor, 0);
    riched->ScrollLines(lastClose_->line - riched->FirstVisibleLine());
    riched->ScrollCaret();
    FChapter = lastClose_->chapter;
  }
  UpdateStatus();
}

void TfTarnwellMain::SaveControls() {
  // Only a size the listener chose is written: the design's file stays as the
  // design writes it.
  const int points = IsLadderFontSize(riched->FontPointSize()) ? riched->FontPointSize() : 0;
  if (points == ReadFontSize(IniFile(settingsFile_))) return;
  WriteSettings([points](IniUpdate& settings) { WriteFontSize(settings, points); });
}

// ---- the sleep timer ----

void TfTarnwellMain::StartSleepTimer(std::chrono::milliseconds duration) {
  sleepAt_.reset();
  sleepDue_ = false;
  sleepTimer_.start(duration);
  UpdateStatus();
  Flash(QStringLiteral("Sleep timer: ") +
        Shown(DurationText(std::chrono::duration<double>(duration).count())));
}

void TfTarnwellMain::SleepAtChapterEnd() {
  sleepTimer_.stop();
  sleepDue_ = false;
  const auto next = NeighbourStart(chapterStarts_, static_cast<std::size_t>(Place()), true);
  sleepAt_ = next ? static_cast<int>(*next) : INT32_MAX;  // the last chapter ends with the book
  UpdateStatus();
  Flash(QStringLiteral("Sleep timer: at the end of this chapter"));
}

std::optional<std::chrono::milliseconds> TfTarnwellMain::SleepDuration() const {
  if (!sleepTimer_.isActive()) return std::nullopt;
  return sleepTimer_.intervalAsDuration();
}

void TfTarnwellMain::StopSleepTimer() {
  sleepTimer_.stop();
  sleepDue_ = false;
  sleepAt_.reset();
  UpdateStatus();
  Flash(QStringLiteral("Sleep timer off"));
}

// ---- the font keys ----

void TfTarnwellMain::ApplyFontSize(int points) {
  if (IsLadderFontSize(points)) {
    riched->SetTextFont(QStringLiteral("Georgia"), points);
  } else {
    riched->SetTextFont(QString::fromLatin1(kDesignTextFace), kDesignTextPoints);
  }
  btnIncreaseFont->setEnabled(riched->FontPointSize() < kLargestFontSize);
}

void TfTarnwellMain::StepFontDown() {
  ApplyFontSize(PreviousFontSize(riched->FontPointSize()));
  Flash(QStringLiteral("Text %1 points").arg(riched->FontPointSize()));
}

void TfTarnwellMain::StepFontUp() {
  // As Font Size + does, and nothing once it is disabled at the top.
  if (!btnIncreaseFont->isEnabled()) return;
  btnIncreaseFontClick();
  Flash(QStringLiteral("Text %1 points").arg(riched->FontPointSize()));
}

// ---- the keyboard's ways into the text and its menu ----

namespace {

// Where a menu opened from the keyboard appears, in the view's coordinates:
// under the caret, or at the top of the text when the caret is out of view.
QPoint MenuPlace(const RichTextView& view) {
  const QPoint inViewport = view.CaretIsVisible() ? view.CaretRect().bottomLeft() : QPoint(8, 8);
  return view.Viewport()->mapTo(&view, inViewport);
}

}  // namespace

void TfTarnwellMain::OpenContextMenuAtCaret() {
  emit riched->customContextMenuRequested(MenuPlace(*riched));
}

void TfTarnwellMain::OpenChaptersMenu() {
  if (!ChaptersFitAMenu(chapters_.size())) {
    OpenChaptersList(*this);
    return;
  }
  QMenu* chapters = NewChaptersMenu(this, *this);
  chapters->setAttribute(Qt::WA_DeleteOnClose);
  chapters->popup(riched->mapToGlobal(MenuPlace(*riched)));
}

void TfTarnwellMain::FocusText() {
  riched->setFocus(Qt::ShortcutFocusReason);
}

// ---- the export's folder ----

QString TfTarnwellMain::ExportFolder() const {
  const QString saved = QString::fromStdString(ReadExportFolder(IniFile(settingsFile_)));
  if (!saved.isEmpty() && QDir(saved).exists()) return saved;
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (!music.isEmpty() && QDir(music).exists()) return music;
  return QDir::homePath();
}

void TfTarnwellMain::KeepExportFolder(const QString& folder) {
  const std::string kept = folder.toStdString();
  WriteSettings([&kept](IniUpdate& settings) { WriteExportFolder(settings, kept); });
}

// ---- the status line and the time left ----

std::optional<double> TfTarnwellMain::ChapterSeconds() const {
  if (timeline_.empty()) return std::nullopt;
  const auto place = static_cast<std::size_t>(Place());
  const auto index = IndexAt(chapterStarts_, place);
  const std::size_t from = index ? chapterStarts_[*index] : 0;
  const auto next = NeighbourStart(chapterStarts_, place, true);
  return EstimatedSeconds(AmountBetween(timeline_, from, next.value_or(SIZE_MAX)),
                          VoiceWordsPerMinute(choices_.voiceId), choices_.ratePercent,
                          pace_.Factor());
}

void TfTarnwellMain::UpdateStatus() {
  const auto place = static_cast<std::size_t>(std::max(Place(), 0));
  StatusFacts facts;
  const auto index = IndexAt(chapterStarts_, place);
  facts.chapter = index ? static_cast<int>(*index) + 1 : 0;
  if (index) facts.chapterTitle = chapters_[*index].title;
  facts.chapterCount = static_cast<int>(chapters_.size());
  if (!timeline_.empty()) {
    const double wordsPerMinute = VoiceWordsPerMinute(choices_.voiceId);
    const auto left = [&](std::size_t to) {
      return EstimatedSeconds(AmountBetween(timeline_, place, to), wordsPerMinute,
                              choices_.ratePercent, pace_.Factor());
    };
    const auto next = NeighbourStart(chapterStarts_, place, true);
    if (!chapters_.empty()) facts.chapterSecondsLeft = left(next.value_or(SIZE_MAX));
    facts.bookSecondsLeft = left(SIZE_MAX);
  }
  facts.paused = IsPaused();
  if (sleepTimer_.isActive()) facts.sleepSecondsLeft = sleepTimer_.remainingTime() / 1000.0;
  facts.sleepAtChapterEnd = sleepAt_.has_value();
  statusLine->ShowStatus(Shown(StatusText(facts)));
}

bool TfTarnwellMain::SentenceBegins(int place) {
  UpdateStatus();
  emit PlaceChanged();
  const bool sleepNow = std::exchange(sleepDue_, false) || (sleepAt_ && place >= *sleepAt_);
  if (!sleepNow) return true;
  sleepAt_.reset();
  sleepPausing_ = true;
  return false;
}

void TfTarnwellMain::SentenceSpeaking(int place, int pauseMs) {
  const auto at = std::lower_bound(
      timeline_.begin(), timeline_.end(), static_cast<std::size_t>(place),
      [](const TimedPlace& timed, std::size_t position) { return timed.position < position; });
  sentenceEstimate_ = 0;
  if (at != timeline_.end() && at->position == static_cast<std::size_t>(place)) {
    sentenceEstimate_ = EstimatedSeconds(
        {static_cast<double>(at->words), static_cast<double>(pauseMs + at->innerSilenceMs)},
        VoiceWordsPerMinute(choices_.voiceId), choices_.ratePercent);
  }
  sentenceClock_.start();
}

void TfTarnwellMain::SentenceSpoken() {
  if (sentenceEstimate_ > 0 && sentenceClock_.isValid()) {
    pace_.Spoken(sentenceEstimate_, sentenceClock_.elapsed() / 1000.0);
  }
  sentenceClock_.invalidate();
}

void TfTarnwellMain::ReadingPaused() {
  sentenceClock_.invalidate();  // a sentence cut short tells nothing of the pace
  emit PauseChanged(true);
  UpdateStatus();
  if (!std::exchange(sleepPausing_, false)) return;
  RunHandler(this, [this] {
    WriteClosingSettings();
    lastClose_ = StoppedPlace{riched->SelStart(), riched->FirstVisibleLine(), FChapter};
  });
  Flash(QStringLiteral("Sleep timer: paused; the place is kept"));
}

}  // namespace tarnwell

namespace tarnwell {

void TfTarnwellMain::Flash(const QString& message) {
  statusLine->Flash(message);
}

}  // namespace tarnwell
