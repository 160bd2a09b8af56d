// The listener's controls in the text view's context menu: pause, skipping,
// the chapters, going back to where the last close stopped, the sleep timer
// and the text size, each with its key shown beside it.
#pragma once

#include <QPoint>

class QMenu;
class QWidget;

namespace tarnwell {

class TfTarnwellMain;

// Adds the entries to `menu`; they act as soon as the menu has closed, also
// while a sentence is spoken.
void AddControlMenus(QMenu& menu, TfTarnwellMain& window);

// A menu of the book's chapters alone, the current one checked; choosing one
// goes there. `parent` owns it.
QMenu* NewChaptersMenu(QWidget* parent, TfTarnwellMain& window);

}  // namespace tarnwell
