#include "app/listener_menu.h"

#include <QActionGroup>
#include <QFutureWatcher>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/error_box.h"
#include "app/pick_list.h"
#include "app/tarnwell_main.h"
#include "speech/kept_system_voices.h"
#include "speech/system_voice_names.h"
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
    // As the menu listed it when it did; the name alone says less (no language).
    if (const auto kept = SharedSystemVoices().KeptIfCurrent()) {
      for (const SystemVoiceModule& module : kept->modules) {
        for (const SystemVoice& voice : module.voices) {
          if (voice.id == id) return QString::fromStdString(voice.name);
        }
      }
    }
    return QString::fromStdString(system->voice.empty()
                                      ? system->module + ": default voice"
                                      : SystemVoiceNameInWords(system->voice, ""));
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

// A module's voices for the list: each voice family ("English (Lancaster)")
// with its variants nested under it, in the order the server gives them.
std::vector<PickEntry> VoiceListEntries(const SystemVoiceModule& module,
                                        std::vector<std::string>& ids) {
  std::vector<PickEntry> entries;
  std::map<QString, std::vector<const SystemVoice*>> families;
  std::vector<QString> order;
  for (const SystemVoice& voice : module.voices) {
    const QString family = QString::fromStdString(SplitVoiceName(voice.name).family);
    auto& members = families[family];
    if (members.empty()) order.push_back(family);
    members.push_back(&voice);
  }
  for (const QString& family : order) {
    const auto& members = families[family];
    // The family's own voice heads it; without one, a heading that only gathers.
    const bool headed = QString::fromStdString(members.front()->name) == family;
    entries.push_back({family, 1, headed});
    ids.push_back(headed ? members.front()->id : std::string());
    for (std::size_t i = headed ? 1 : 0; i < members.size(); ++i) {
      entries.push_back({QString::fromStdString(members[i]->name), 2, true});
      ids.push_back(members[i]->id);
    }
  }
  return entries;
}

// A module with more voices than a menu shows on the screen: its voices in a
// list of their own.
void OpenVoiceList(TfTarnwellMain& window, const SystemVoiceModule& module) {
  auto ids = std::make_shared<std::vector<std::string>>();
  std::vector<PickEntry> entries = VoiceListEntries(module, *ids);
  std::optional<std::size_t> current;
  for (std::size_t i = 0; i < ids->size(); ++i) {
    if ((*ids)[i] == window.Choices().voiceId) current = i;
  }
  auto* list = new PickList(&window, QString::fromStdString(module.module + " Voices"),
                            std::move(entries), current);
  list->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(list, &PickList::Chosen, &window,
                   [&window, ids](std::size_t i) { ChooseVoice(window, (*ids)[i]); });
  list->show();
  list->activateWindow();
}

// Entries of one module in a submenu; a module with many opens a list instead.
void AddModuleVoices(QMenu& menu, TfTarnwellMain& window, QActionGroup& group,
                     const SystemVoiceModule& module) {
  constexpr std::size_t kMostInOneMenu = 30;
  if (module.voices.size() > kMostInOneMenu) {
    QAction* open = menu.addAction(QStringLiteral("%1: %2 Voices…")
                                       .arg(QString::fromStdString(module.module))
                                       .arg(module.voices.size()));
    QObject::connect(open, &QAction::triggered, &window, [&window, module] {
      // Once the menu has closed: the list takes the keyboard from it.
      QMetaObject::invokeMethod(
          &window, [&window, module] { OpenVoiceList(window, module); }, Qt::QueuedConnection);
    });
    return;
  }
  QMenu* entries = menu.addMenu(QString::fromStdString(module.module));
  for (const SystemVoice& voice : module.voices) {
    QAction* action = entries->addAction(QString::fromStdString(voice.name));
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
  } else {
    for (const SystemVoiceModule& module : list.modules) {
      AddModuleVoices(system, window, group, module);
    }
  }
  system.addSeparator();
  QAction* again = system.addAction(QString::fromUtf8(kLookForVoicesAgain));
  QObject::connect(again, &QAction::triggered, &window, [] {
    // Listed afresh now, so that the next opening has them.
    SharedSystemVoices().Forget();
    (void)QtConcurrent::run([] { SharedSystemVoices().Voices(); });
  });
}

// The desktop's voices, asked for only when the submenu first opens: asking
// may start the speech server, and each module reads all its voices, which
// takes seconds. The list is kept for the next openings while that server
// runs. A listing runs on a thread of the pool, so the submenu opens at once
// with a placeholder (an empty one would not open) and the window goes on;
// the entries replace it when they come, in the open menu too.
void AddSystemVoicesMenu(QMenu& voices, TfTarnwellMain& window, QActionGroup& group) {
  QMenu* system = voices.addMenu(QStringLiteral("System Voices (speech-dispatcher)"));
  system->addAction(QString::fromUtf8(kLookingForVoices))->setEnabled(false);
  QObject::connect(
      system, &QMenu::aboutToShow, system, [system, &window, &group, asked = false]() mutable {
        if (asked) return;
        asked = true;
        if (const auto kept = SharedSystemVoices().KeptIfCurrent()) {
          FillSystemVoices(*system, window, group, *kept);
          return;
        }
        // A child of the menu: a menu closed first drops the list.
        auto* listing = new QFutureWatcher<SystemVoiceList>(system);
        QObject::connect(listing, &QFutureWatcherBase::finished, system,
                         [system, &window, &group, listing] {
                           FillSystemVoices(*system, window, group, listing->result());
                         });
        listing->setFuture(QtConcurrent::run([] { return SharedSystemVoices().Voices(); }));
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
