#include "app/books_menu.h"

#include <QKeySequence>
#include <QMenu>
#include <filesystem>
#include <functional>

#include "app/error_box.h"
#include "app/tarnwell_main.h"
#include "platform/book_shelf.h"

namespace tarnwell {
namespace {

// Opening a book may wait for the sentence being spoken and show a box: both
// after the menu is done with its own handling.
void WhenMenuClosed(TfTarnwellMain& window, std::function<void()> action) {
  window.RunAtPumpPoint([&window, action] { RunHandler(&window, action); });
}

// "&1 name" .. "1&0 name": a digit picks the entry from the keyboard.
QString NumberedEntry(std::size_t index, const QString& name) {
  QString escaped = name;
  escaped.replace(QChar('&'), QStringLiteral("&&"));
  const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
  return number + QChar(' ') + escaped;
}

void FillRecentBooks(QMenu& recent, TfTarnwellMain& window) {
  if (window.ListenersBook()) {
    QAction* own = recent.addAction(QString::fromUtf8(kReaderBookTitle));
    QObject::connect(own, &QAction::triggered, &window, [&window] {
      WhenMenuClosed(window, [&window] { window.OpenReadersBook(); });
    });
    recent.addSeparator();
  }
  const std::vector<std::string> books = window.RecentBooks();
  const std::vector<std::string> titles = window.RecentBookTitles();
  for (std::size_t i = 0; i < books.size(); ++i) {
    const std::filesystem::path path(books[i]);
    const QString shownPath = QString::fromStdString(books[i]);
    // By its title; the file, which tells two books of one title apart, in
    // the tooltip.
    const std::string name =
        i < titles.size() && !titles[i].empty() ? titles[i] : path.filename().string();
    QAction* entry = recent.addAction(NumberedEntry(i, QString::fromStdString(name)));
    entry->setToolTip(shownPath);
    entry->setStatusTip(shownPath);
    entry->setCheckable(true);
    entry->setChecked(window.ListenersBook() == path);
    entry->setEnabled(StampOf(path).has_value());
    QObject::connect(entry, &QAction::triggered, &window, [&window, path] {
      WhenMenuClosed(window, [&window, path] { window.OpenBook(path); });
    });
  }
  if (books.empty()) recent.addAction(QStringLiteral("No books opened yet"))->setEnabled(false);
  recent.setToolTipsVisible(true);
}

}  // namespace

void AddBookMenus(QMenu& menu, TfTarnwellMain& window) {
  QAction* open = menu.addAction(QString::fromUtf8(kOpenBookAction));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));  // shown only; the window's key acts
  QObject::connect(open, &QAction::triggered, &window,
                   [&window] { WhenMenuClosed(window, [&window] { window.ChooseBookToOpen(); }); });
  QMenu* recent = menu.addMenu(QString::fromUtf8(kRecentBooksMenu));
  FillRecentBooks(*recent, window);
}

}  // namespace tarnwell
