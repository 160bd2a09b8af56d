#include "listener_menu.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <map>

#include "tarnwell_main.h"

namespace tarnwell {
namespace {

constexpr char kBooksOwnVoice[] = "The Book's Own Voice";

QString RateText(int percent) {
  return QStringLiteral("%1×").arg(percent / 100.0, 0, 'f', percent % 10 == 0 ? 1 : 2);
}

void AddSpeedMenu(QMenu& menu, TfTarnwellMain& window) {
  const int current = window.Choices().ratePercent;
  QMenu* speed = menu.addMenu(QStringLiteral("Speed: %1").arg(RateText(current)));
  const auto step = [&](const char* text, QKeyCombination key, int percent) {
    QAction* action = speed->addAction(QString::fromUtf8(text));
    action->setShortcut(QKeySequence(key));  // shown only; the window's keys do the work
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, percent] { window.SetRatePercent(percent); });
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
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, percent] { window.SetRatePercent(percent); });
  }
}

QString CurrentVoiceName(const TfTarnwellMain& window) {
  for (const VoiceOption& voice : window.OfferedVoices()) {
    if (voice.id == window.Choices().voiceId) return QString::fromStdString(voice.name);
  }
  return QString::fromUtf8(kBooksOwnVoice);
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
                     [&window, id] { window.SetVoiceId(id); });
  };
  add(voices, QString::fromUtf8(kBooksOwnVoice), std::string());
  voices->addSeparator();
  // "English (America), female 3" goes under "English (America)" as "female 3".
  std::map<QString, QMenu*> families;
  for (const VoiceOption& voice : window.OfferedVoices()) {
    const QString name = QString::fromStdString(voice.name);
    const qsizetype comma = name.indexOf(QStringLiteral(", "));
    const QString family = comma < 0 ? name : name.left(comma);
    QMenu*& submenu = families[family];
    if (submenu == nullptr) submenu = voices->addMenu(family);
    add(submenu, comma < 0 ? name : name.mid(comma + 2), voice.id);
  }
}

}  // namespace

void AddListenerMenus(QMenu& menu, TfTarnwellMain& window) {
  AddSpeedMenu(menu, window);
  AddVoiceMenu(menu, window);
}

}  // namespace tarnwell
