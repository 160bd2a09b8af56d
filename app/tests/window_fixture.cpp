/*
 * Records what the reader window would say, and lets tests drive the window without a person. The
 * window gets a RecordingEngine through RecordingConnector, and every engine it makes appends to
 * one shared SpeechLog: each utterance with its flags, pause and listener choices. Speak holds for
 * the log's speaking time unless Cancel is called, and ClearCancel re-arms it. MessageBoxCatcher
 * dismisses any message box within 5 ms and keeps its title and text. BookFolder makes a temporary
 * folder the working directory, and ReaderFixture writes the book there before it builds the
 * window on it.
 */
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <thread>
#include <utility>

#include "testing/epub_builder.h"
#include "testing/file_contents.h"

namespace tarnwell::test {

// Zero-based indexes of the utterances containing the words, or an empty list when none do.
std::vector<int> SpeechLog::IndexesHolding(std::string_view words) const {
  std::vector<int> found;
  for (std::size_t i = 0; i < utterances.size(); ++i) {
    if (utterances[i].find(words) != std::string::npos) found.push_back(static_cast<int>(i));
  }
  return found;
}

// Names each utterance by the first listed sentence it contains, or "?". When two sentences match,
// the list order decides.
std::vector<std::string> SpeechLog::Sentences(const std::vector<std::string>& sentences) const {
  std::vector<std::string> named;
  for (const std::string& utterance : utterances) {
    std::string name = "?";
    for (const std::string& sentence : sentences) {
      if (utterance.find(sentence) != std::string::npos) {
        name = sentence;
        break;
      }
    }
    named.push_back(name);
  }
  return named;
}

std::uint32_t RecordingEngine::Speak(std::string_view markup, std::uint32_t flags) {
  // Throws before logging anything, so a failed utterance leaves no entry.
  if (!log_->failure.empty()) throw SpeechError(log_->failure);
  log_->utterances.emplace_back(markup);
  log_->flags.push_back(flags);
  // std::exchange hands the pending pause to this utterance and zeroes it, so each pause applies
  // once.
  log_->pausesBeforeMs.push_back(std::exchange(pauseBeforeNext_, 0));
  log_->choices.push_back(current_);
  // One-based, and it is also the value returned.
  const int number = static_cast<int>(log_->utterances.size());
  if (log_->whileSpeaking) {
    // The window waits in its event loop meanwhile, as it does for real speech.
    const auto whileSpeaking = [this, number] { log_->whileSpeaking(number); };
    // Off the GUI thread, the blocking queued call runs the callback on the GUI thread and holds
    // this engine until it returns.
    if (QThread::currentThread() == qApp->thread()) {
      whileSpeaking();
    } else {
      QMetaObject::invokeMethod(qApp, whileSpeaking, Qt::BlockingQueuedConnection);
    }
  }
  std::unique_lock lock(mutex_);
  // True when Cancel arrived before speakingTime ran out. cancelled_ stays set until ClearCancel,
  // so later calls also return at once and count as cut short.
  if (cancelledChanged_.wait_for(lock, log_->speakingTime, [this] { return cancelled_; })) {
    log_->cutShort.push_back(number);
  }
  return static_cast<std::uint32_t>(number);
}

void RecordingEngine::Cancel() {
  const std::lock_guard lock(mutex_);
  cancelled_ = true;
  cancelledChanged_.notify_all();
}

void RecordingEngine::ClearCancel() {
  const std::lock_guard lock(mutex_);
  cancelled_ = false;
}

void RecordingEngine::SetListenerChoices(const ListenerChoices& choices) {
  // An empty voice id, the built-in voice, is always accepted. Any other id must be one of the
  // log's voices.
  const bool offered =
      choices.voiceId.empty() ||
      std::any_of(log_->voices.begin(), log_->voices.end(),
                  [&](const VoiceOption& voice) { return voice.id == choices.voiceId; });
  if (!offered || !IsValidRatePercent(choices.ratePercent)) {
    throw SpeechError("refused listener choices");
  }
  // Reached only when accepted, so a refusal keeps the previous choices.
  current_ = choices;
}

EngineConnector RecordingConnector(std::shared_ptr<SpeechLog> log) {
  // Each connection makes a new engine, but all share the log, so utterances pile up across
  // engines.
  return [log] { return std::make_unique<RecordingEngine>(log); };
}

MessageBoxCatcher::MessageBoxCatcher() {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerOpenBoxes(); });
  poll_.start();
}

void MessageBoxCatcher::AnswerOpenBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    boxes_.push_back({box->windowTitle(), box->text()});
    // Closing with Ok lets the box's exec return and the window go on.
    box->done(QMessageBox::Ok);
  }
}

QStringList MessageBoxCatcher::Texts() const {
  QStringList texts;
  for (const ShownBox& box : boxes_) texts.append(box.text);
  return texts;
}

void Post(std::function<void()> action) {
  // The queued call runs the action only after the current event, such as a click made from
  // whileSpeaking, has returned.
  QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

void PostClick(QWidget* widget) {
  Post([widget] { QTest::mouseClick(widget, Qt::LeftButton); });
}

// The previous directory is taken before the change so the destructor can go back to it.
BookFolder::BookFolder() : previous_(QDir::currentPath()) {
  QDir::setCurrent(folder_.path());
}

BookFolder::~BookFolder() {
  QDir::setCurrent(previous_);
}

void BookFolder::WriteBook(std::string_view bytes) const {
  test::WriteFile(Path(kReaderBookFileName), bytes);
}

std::filesystem::path BookFolder::Path(const char* name) const {
  return std::filesystem::path(folder_.path().toStdString()) / name;
}

std::string BookFolder::SettingsText() const {
  return test::ReadFile(SettingsFile());
}

ReaderFixture::ReaderFixture(std::string_view book, std::optional<std::filesystem::path> settings) {
  // The book must exist before the window is built on this folder. Without a settings path, the
  // folder's own settings file is used.
  folder.WriteBook(book);
  window = std::make_unique<TfTarnwellMain>(RecordingConnector(log),
                                            settings.value_or(folder.SettingsFile()));
}

int PositionOf(const TfTarnwellMain& window, const QString& text) {
  // -1 when the text is absent.
  return static_cast<int>(window.riched->PlainText().indexOf(text));
}

std::string LanternKeeperEpub() {
  EpubBook book;
  book.chapters = {
      {"one.xhtml", XhtmlDocument("Part One",
                                  "<h1>Part One</h1><p>The lamp was lit at dusk.</p>"
                                  "<h2 id=\"storm\">The Storm</h2>"
                                  "<p>Rain came over the hill all night.</p>")},
      {"two.xhtml", XhtmlDocument("Part Two",
                                  "<h1>Part Two</h1>"
                                  "<p>Morning found the keeper asleep.</p>"
                                  "<p>The gulls came back to the rocks.</p>")},
  };
  // Three contents entries over two files: "The Storm" points at an anchor inside one.xhtml, one
  // level down.
  book.contents = {{"Part One", "one.xhtml", 1},
                   {"The Storm", "one.xhtml#storm", 2},
                   {"Part Two", "two.xhtml", 1}};
  return MakeEpub(book);
}

}  // namespace tarnwell::test
