// What the window tests share: a recording speech engine, a catcher for the
// modal boxes the window shows, and a window opened on a book of the test's
// own in a temporary folder.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/tarnwell_main.h"
#include "speech/speech_engine.h"

namespace tarnwell::test {

// What the recording engine was asked to say, and what it does meanwhile.
struct SpeechLog {
  std::vector<std::string> utterances;
  std::vector<std::uint32_t> flags;
  // The pause asked for before each utterance, at the normal pace.
  std::vector<int> pausesBeforeMs;
  // Runs while the utterance is spoken, on the window's thread (Speak itself
  // runs on the speaking thread), after it is recorded; gets its 1-based number.
  std::function<void(int)> whileSpeaking;
  // How long each utterance takes to speak, after whileSpeaking has run; a
  // Cancel cuts it short.
  std::chrono::milliseconds speakingTime{0};
  // The numbers of the utterances a Cancel cut short.
  std::vector<int> cutShort;
  // When set, Speak raises SpeechError with this message instead.
  std::string failure;
  // The voices the engine offers, and the listener's choices in force when
  // each utterance was spoken.
  std::vector<VoiceOption> voices = {{"en-us", "English (America), male"},
                                     {"en+f3", "English (Great Britain), female 3"}};
  std::vector<ListenerChoices> choices;

  // The utterances holding `words`, in order.
  std::vector<int> IndexesHolding(std::string_view words) const;
  // For each utterance, the first of `sentences` that it holds, else "?".
  std::vector<std::string> Sentences(const std::vector<std::string>& sentences) const;
};

// A SpeechEngine that records what it is asked to speak.
class RecordingEngine final : public SpeechEngine {
 public:
  explicit RecordingEngine(std::shared_ptr<SpeechLog> log) : log_(std::move(log)) {}
  std::uint32_t Speak(std::string_view markup, std::uint32_t flags) override;
  std::vector<VoiceOption> ListenerVoices() const override { return log_->voices; }
  // Takes choices as the real engine does: a rate in range and an offered voice.
  void SetListenerChoices(const ListenerChoices& choices) override;
  void SetPauseBeforeNext(int milliseconds) override { pauseBeforeNext_ = milliseconds; }
  // Ends the speaking time at once, and every Speak until ClearCancel.
  void Cancel() override;
  void ClearCancel() override;

 private:
  std::shared_ptr<SpeechLog> log_;
  ListenerChoices current_;
  int pauseBeforeNext_ = 0;
  std::mutex mutex_;
  std::condition_variable cancelledChanged_;
  bool cancelled_ = false;
};

// A connector that hands the window a RecordingEngine writing to `log`.
EngineConnector RecordingConnector(std::shared_ptr<SpeechLog> log);

struct ShownBox {
  QString title;
  QString text;
};

// While alive, answers every message box with OK and keeps its title and text.
class MessageBoxCatcher {
 public:
  MessageBoxCatcher();
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  QStringList Texts() const;

 private:
  void AnswerOpenBoxes();

  QTimer poll_;
  std::vector<ShownBox> boxes_;
};

// Posts `action` to run at the next time pending events are processed.
void Post(std::function<void()> action);

// Posts a left click on `widget`, so that it reaches the window at a pump point.
void PostClick(QWidget* widget);

// A temporary folder that is the current directory while the object lives.
class BookFolder {
 public:
  BookFolder();
  ~BookFolder();
  // Writes the book file, bytes as given.
  void WriteBook(std::string_view bytes) const;
  std::filesystem::path Path(const char* name) const;
  std::filesystem::path SettingsFile() const { return Path("tarnwell.INI"); }
  // The settings file's text; "" when it does not exist.
  std::string SettingsText() const;

 private:
  QTemporaryDir folder_;
  QString previous_;
};

// A window with a recording engine, opened on `book` (written as the book
// file) in a fresh folder. Boxes shown meanwhile are caught.
struct ReaderFixture {
  explicit ReaderFixture(std::string_view book,
                         std::optional<std::filesystem::path> settings = std::nullopt);

  MessageBoxCatcher boxes;
  BookFolder folder;
  std::shared_ptr<SpeechLog> log = std::make_shared<SpeechLog>();
  std::unique_ptr<TfTarnwellMain> window;
};

// "The Lantern Keeper" by Ada Quill, an EPUB whose contents nest a section
// ("The Storm") in the first of its two parts.
std::string LanternKeeperEpub();

// Position in the view's plain text (CR LF breaks) of `text`'s first occurrence.
int PositionOf(const TfTarnwellMain& window, const QString& text);

}  // namespace tarnwell::test
