// The listener's controls in the text view's context menu: pause, skipping,
// the chapters, going back to where the last close stopped, the sleep timer
// and the text size, each with its key shown beside it.
#pragma once

#include <QPoint>
#include <cstddef>

class QMenu;
class QWidget;

namespace tarnwell {

class TfTarnwellMain;

// Adds the entries to `menu`; they act as soon as the menu has closed, also
// while a sentence is spoken.
void AddControlMenus(QMenu& menu, TfTarnwellMain& window);

// The most chapters a menu lists: more run off the screen, and a book with
// more gets the Chapters list instead.
inline constexpr std::size_t kMostChaptersInMenu = 30;
bool ChaptersFitAMenu(std::size_t count);

// The Chapters list: a window of its own with the chapters nested as the
// book nests them and a search field; choosing one goes there. A list
// already open comes to the front.
void OpenChaptersList(TfTarnwellMain& window);

// A menu of the book's chapters alone, the current one checked; choosing one
// goes there. `parent` owns it.
QMenu* NewChaptersMenu(QWidget* parent, TfTarnwellMain& window);

}  // namespace tarnwell
