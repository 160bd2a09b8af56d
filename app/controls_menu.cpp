/*
 * Builds the listener's control entries for the text view's context menu from the window's state
 * at the moment the menu is built: pause or resume, skipping, chapters, where to continue, the
 * sleep timer and the text size. Every entry's triggered signal goes through AtOnce, which queues
 * the action on the window's event loop and runs it under RunHandler, so a thrown error ends in
 * the error box. The chapter choice is a submenu for up to kMostChaptersInMenu chapters and a
 * separate PickList window beyond that. Check marks show the current chapter, sleep setting and
 * resume choice.
 */
#include "app/controls_menu.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <functional>

#include "app/error_box.h"
#include "app/pick_list.h"
#include "app/tarnwell_main.h"

namespace tarnwell {
namespace {

// Runs `action` once the menu has closed: queued, so the menu's own handling
// is over, but not held back for the sentence being spoken.
void AtOnce(TfTarnwellMain& window, std::function<void()> action) {
  // The window is the context object and the connection is queued, so the call runs only after the
  // menu's signal handling has returned.
  QMetaObject::invokeMethod(
      &window, [&window, action] { RunHandler(&window, action); }, Qt::QueuedConnection);
}

// Returns the action so that callers can make it checkable or disabled.
QAction* AddEntry(QMenu& menu, const QString& text, const QKeySequence& key, TfTarnwellMain& window,
                  std::function<void()> action) {
  QAction* entry = menu.addAction(text);
  entry->setShortcut(key);  // shown only; the window's keys do the work
  QObject::connect(entry, &QAction::triggered, &window,
                   [&window, action] { AtOnce(window, action); });
  return entry;
}

void AddSkipMenu(QMenu& menu, TfTarnwellMain& window) {
  QMenu* skip = menu.addMenu(QStringLiteral("S&kip"));
  struct Step {
    const char* text;
    QKeyCombination key;
    std::function<void()> action;
  };
  // Each action is copied into its entry's connection, so this table may go out of scope once the
  // loop ends.
  const Step steps[] = {
      {"Next &Sentence", Qt::CTRL | Qt::ALT | Qt::Key_Right,
       [&window] { window.Skip(SkipUnit::kSentence, true); }},
      {"&Previous Sentence", Qt::CTRL | Qt::ALT | Qt::Key_Left,
       [&window] { window.Skip(SkipUnit::kSentence, false); }},
      {"Next P&aragraph", Qt::CTRL | Qt::ALT | Qt::Key_Down,
       [&window] { window.Skip(SkipUnit::kParagraph, true); }},
      {"Previous Pa&ragraph", Qt::CTRL | Qt::ALT | Qt::Key_Up,
       [&window] { window.Skip(SkipUnit::kParagraph, false); }},
      {"Next &Chapter", Qt::CTRL | Qt::Key_PageDown, [&window] { window.SkipChapter(true); }},
      {"Previous C&hapter", Qt::CTRL | Qt::Key_PageUp, [&window] { window.SkipChapter(false); }},
  };
  for (const Step& step : steps) {
    AddEntry(*skip, QString::fromUtf8(step.text), QKeySequence(step.key), window, step.action);
  }
}

void FillChapters(QMenu& chapters, TfTarnwellMain& window) {
  // The group is exclusive, so checking one chapter unchecks the others; the menu owns it and
  // deletes it.
  auto* group = new QActionGroup(&chapters);
  const std::optional<std::size_t> current = window.CurrentChapter();
  for (std::size_t i = 0; i < window.Chapters().size(); ++i) {
    const TocEntry& chapter = window.Chapters()[i];
    // Nested entries stand in under the one they belong to; a title's own
    // ampersand is no accelerator.
    QString title = QString::fromStdString(chapter.title);
    title.replace(QChar('&'), QStringLiteral("&&"));
    // Level 1 gets no indent, level 3 gets four em spaces; a level of 0 or below is clamped to no
    // indent.
    const QString indent(2 * std::max(0, chapter.level - 1), QChar(0x2003));  // em spaces
    QAction* entry = chapters.addAction(indent + title);
    entry->setCheckable(true);
    // An empty current chapter equals no index, so then no entry is checked.
    entry->setChecked(current == i);
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, &window,
                     [&window, i] { AtOnce(window, [&window, i] { window.GoToChapter(i); }); });
  }
  if (window.Chapters().empty()) {
    chapters.addAction(QStringLiteral("This book has no chapters"))->setEnabled(false);
  }
}

void AddSleepMenu(QMenu& menu, TfTarnwellMain& window) {
  QMenu* sleep = menu.addMenu(QStringLiteral("Sleep &Timer"));
  auto* group = new QActionGroup(sleep);
  // Captures the menu, group and window by reference; it is used only while this function runs.
  const auto choice = [&](const QString& text, bool checked, std::function<void()> action) {
    QAction* entry = sleep->addAction(text);
    entry->setCheckable(true);
    entry->setChecked(checked);
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, &window,
                     [&window, action] { AtOnce(window, action); });
  };
  // Off is checked only when no duration runs and chapter-end sleep is off; a minute entry is
  // checked when the running duration equals it, so 30 running minutes checks the 30 entry.
  const auto running = window.SleepDuration();
  choice(QStringLiteral("&Off"), !running && !window.SleepsAtChapterEnd(),
         [&window] { window.StopSleepTimer(); });
  choice(QStringLiteral("End of This &Chapter"), window.SleepsAtChapterEnd(),
         [&window] { window.SleepAtChapterEnd(); });
  // The accelerator is each count's first digit: 1, 3, 4 and 6.
  for (const int minutes : {15, 30, 45, 60}) {
    const std::chrono::minutes duration(minutes);
    choice(QStringLiteral("&%1 Minutes").arg(minutes), running == duration,
           [&window, duration] { window.StartSleepTimer(duration); });
  }
}

constexpr char kChaptersListName[] = "chaptersList";

}  // namespace

// 30 chapters fit a menu; 31 go to the list.
bool ChaptersFitAMenu(std::size_t count) {
  return count <= kMostChaptersInMenu;
}

void OpenChaptersList(TfTarnwellMain& window) {
  // The list is found by its object name, so at most one is open through this function;
  // WA_DeleteOnClose removes it on close, and the next call builds a new one with the current
  // chapter marked.
  if (auto* open = window.findChild<PickList*>(QString::fromUtf8(kChaptersListName))) {
    open->raise();
    open->activateWindow();
    return;
  }
  std::vector<PickEntry> entries;
  entries.reserve(window.Chapters().size());
  for (const TocEntry& chapter : window.Chapters()) {
    // A level below 1 is raised to 1.
    entries.push_back({QString::fromStdString(chapter.title), std::max(1, chapter.level), true});
  }
  auto* list = new PickList(&window, QStringLiteral("Chapters"), std::move(entries),
                            window.CurrentChapter());
  list->setObjectName(QString::fromUtf8(kChaptersListName));
  list->setAttribute(Qt::WA_DeleteOnClose);
  // The chosen index goes to GoToChapter through the same queued path as a menu entry.
  QObject::connect(list, &PickList::Chosen, &window, [&window](std::size_t i) {
    AtOnce(window, [&window, i] { window.GoToChapter(i); });
  });
  list->show();
  list->activateWindow();
}

QMenu* NewChaptersMenu(QWidget* parent, TfTarnwellMain& window) {
  auto* chapters = new QMenu(QStringLiteral("C&hapters"), parent);
  FillChapters(*chapters, window);
  return chapters;
}

void AddControlMenus(QMenu& menu, TfTarnwellMain& window) {
  // The label follows the pause state at the time the menu is built.
  QAction* pause =
      AddEntry(menu, window.IsPaused() ? QStringLiteral("&Resume") : QStringLiteral("&Pause"),
               QKeySequence(Qt::CTRL | Qt::Key_Space), window, [&window] { window.TogglePause(); });
  // Pausing means nothing unless a reading is under way.
  pause->setEnabled(window.IsReading());
  AddSkipMenu(menu, window);
  if (ChaptersFitAMenu(window.Chapters().size())) {
    QMenu* chapters = NewChaptersMenu(&menu, window);
    // The key is shown on the submenu's entry only.
    chapters->menuAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    menu.addMenu(chapters);
  } else {
    // Too many for a menu on the screen: the list, once the menu has closed.
    AddEntry(menu, QStringLiteral("C&hapters…"), QKeySequence(Qt::CTRL | Qt::Key_G), window,
             [&window] { OpenChaptersList(window); });
  }
  AddEntry(menu, QStringLiteral("Continue &Where I Stopped"), QKeySequence(Qt::CTRL | Qt::Key_R),
           window, [&window] { window.ContinueWhereIStopped(); });
  // The lambda reads ResumesAtStart when triggered and sets the opposite.
  QAction* atStart = AddEntry(menu, QStringLiteral("Go There at &Start"), QKeySequence(), window,
                              [&window] { window.SetResumeAtStart(!window.ResumesAtStart()); });
  atStart->setCheckable(true);
  atStart->setChecked(window.ResumesAtStart());
  AddSleepMenu(menu, window);
  menu.addSeparator();
  AddEntry(menu, QStringLiteral("Text S&maller"), QKeySequence(Qt::CTRL | Qt::Key_Minus), window,
           [&window] { window.StepFontDown(); });
  AddEntry(menu, QStringLiteral("Text &Larger"), QKeySequence(Qt::CTRL | Qt::Key_Plus), window,
           [&window] { window.StepFontUp(); });
}

}  // namespace tarnwell
