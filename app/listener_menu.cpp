#include "app/listener_menu.h"

#include <QActionGroup>
#include <QFutureWatcher>
#include <QKeySequence>
#include <QMenu>
#include <QtConcurrent/QtConcurrentRun>
#include <map>

#include "app/error_box.h"
#include "app/tarnwell_main.h"
#include "speech/system_voices.h"
#include "speech/voice_catalog.h"

namespace tarnwell {
namespace {

constexpr char kBooksOwnVoice[] = "The Book's Own Voice";

}  // namespace

QString RateText(int percent) {
  return QStringLiteral("%1×").arg(percent / 100.0, 0, 'f', percent % 10 == 0 ? 1 : 2);
}

QString CurrentVoiceName(const TfTarnwellMain& window) {
  const std::string& id = window.Choices().voiceId;
  for (const VoiceOption& voice : window.OfferedVoices()) {
    if (voice.id == id) return QString::fromStdString(voice.name);
  }
  if (const auto system = ParseSystemVoiceId(id)) {
    return QString::fromStdString(system->voice.empty() ? system->module
                                                        : system->module + ": " + system->voice);
  }
  return QString::fromUtf8(kBooksOwnVoice);
}

namespace {

void AddSpeedMenu(QMenu& menu, TfTarnwellMain& window) {
  const int current = window.Choices().ratePercent;
  QMenu* speed = menu.addMenu(QStringLiteral("Speed: %1").arg(RateText(current)));
  const auto step = [&](const char* text, QKeyCombination key, int percent) {
    QAction* action = speed->addAction(QString::fromUtf8(text));
    action->setShortcut(QKeySequence(key));  // shown only; the window's keys do the work
    QObject::connect(action, &QAction::triggered, &window, [&window, percent] {
      window.RunAtPumpPoint([&window, percent] { window.SetRatePercent(percent); });
    });
  };
  step("Faster", Qt::CTRL | Qt::Key_Up, current + 10);
  step("Slower", Qt::CTRL | Qt::Key_Down, current - 10);
  step("Normal Speed", Qt::CTRL | Qt::Key_0, kNormalRatePercent);
  speed->addSeparator();
  auto* rates = new QActionGroup(speed);
  for (int percent = kMinRatePercent; percent <= kMaxRatePercent; percent += 10) {
    QAction* action = speed->addAction(RateText(percent));
    action->setCheckable(true);
    action->setChecked(percent == current);
    rates->addAction(action);
    QObject::connect(action, &QAction::triggered, &window, [&window, percent] {
      window.RunAtPumpPoint([&window, percent] { window.SetRatePercent(percent); });
    });
  }
}

// A voice change can fail (a system voice that cannot be had): its error goes
// to the error box, and the voice in use stays. Changing the engine waits for
// the sentence being spoken, and the error box waits for its OK: both happen
// after the menu is done with its own handling.
void ChooseVoice(TfTarnwellMain& window, const std::string& id) {
  window.RunAtPumpPoint([&window, id] { RunHandler(&window, [&] { window.SetVoiceId(id); }); });
}

// Entries of one module, in submenus by language when there are many.
void AddModuleVoices(QMenu& menu, TfTarnwellMain& window, QActionGroup& group,
                     const SystemVoiceModule& module) {
  constexpr std::size_t kMostInOneMenu = 30;
  QMenu* entries = menu.addMenu(QString::fromStdString(module.module));
  std::map<QString, QMenu*> languages;
  for (const SystemVoice& voice : module.voices) {
    QMenu* into = entries;
    if (module.voices.size() > kMostInOneMenu && !voice.language.empty()) {
      QMenu*& submenu = languages[QString::fromStdString(voice.language)];
      if (submenu == nullptr) submenu = entries->addMenu(QString::fromStdString(voice.language));
      into = submenu;
    }
    QAction* action = into->addAction(QString::fromStdString(voice.name));
    action->setCheckable(true);
    action->setChecked(voice.id == window.Choices().voiceId);
    group.addAction(action);
    const std::string id = voice.id;
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, id] { ChooseVoice(window, id); });
  }
}

// The listed voices in place of the placeholder, or why there are none.
void FillSystemVoices(QMenu& system, TfTarnwellMain& window, QActionGroup& group,
                      const SystemVoiceList& list) {
  system.clear();
  if (!list.unavailableReason.empty()) {
    system.addAction(QString::fromStdString("Not available: " + list.unavailableReason))
        ->setEnabled(false);
    return;
  }
  for (const SystemVoiceModule& module : list.modules) {
    AddModuleVoices(system, window, group, module);
  }
}

// The desktop's voices, asked for only when the submenu first opens: asking
// may start the speech server, which takes seconds. They are listed on a
// thread of the pool meanwhile, so the submenu opens at once with a
// placeholder (an empty one would not open) and the window goes on; the
// entries replace it when they come, in the open menu too.
void AddSystemVoicesMenu(QMenu& voices, TfTarnwellMain& window, QActionGroup& group) {
  QMenu* system = voices.addMenu(QStringLiteral("System Voices (speech-dispatcher)"));
  system->addAction(QString::fromUtf8(kLookingForVoices))->setEnabled(false);
  QObject::connect(system, &QMenu::aboutToShow, system,
                   [system, &window, &group, asked = false]() mutable {
                     if (asked) return;
                     asked = true;
                     // A child of the menu: a menu closed first drops the list.
                     auto* listing = new QFutureWatcher<SystemVoiceList>(system);
                     QObject::connect(listing, &QFutureWatcherBase::finished, system,
                                      [system, &window, &group, listing] {
                                        FillSystemVoices(*system, window, group, listing->result());
                                      });
                     listing->setFuture(QtConcurrent::run([] { return ListSystemVoices(); }));
                   });
}

void AddVoiceMenu(QMenu& menu, TfTarnwellMain& window) {
  QMenu* voices = menu.addMenu(QStringLiteral("Voice: %1").arg(CurrentVoiceName(window)));
  auto* group = new QActionGroup(voices);
  const auto add = [&](QMenu* into, const QString& text, const std::string& id) {
    QAction* action = into->addAction(text);
    action->setCheckable(true);
    action->setChecked(id == window.Choices().voiceId);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, id] { ChooseVoice(window, id); });
  };
  if (!window.SystemVoiceNote().empty()) {
    voices
        ->addAction(
            QString::fromStdString("Saved voice not available: " + window.SystemVoiceNote()))
        ->setEnabled(false);
  }
  add(voices, QString::fromUtf8(kBooksOwnVoice), std::string());
  voices->addSeparator();
  // "English (America), female 3" goes under "English (America)" as "female 3".
  std::map<std::string, QMenu*> families;
  for (const VoiceOption& voice : window.OfferedVoices()) {
    const VoiceNameParts parts = SplitVoiceName(voice.name);
    QMenu*& submenu = families[parts.family];
    if (submenu == nullptr) submenu = voices->addMenu(QString::fromStdString(parts.family));
    add(submenu, QString::fromStdString(parts.entry), voice.id);
  }
  voices->addSeparator();
  AddSystemVoicesMenu(*voices, window, *group);
}

}  // namespace

void AddListenerMenus(QMenu& menu, TfTarnwellMain& window) {
  AddSpeedMenu(menu, window);
  AddVoiceMenu(menu, window);
}

}  // namespace tarnwell
