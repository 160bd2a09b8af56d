// The listener's books in the text view's context menu: "Open Book…" and
// "Recent Books", the ten opened last, newest first, by their titles (a file
// without one by its name), the file in each tooltip. A book whose file is no
// longer there is listed greyed, so that one on a drive not mounted comes
// back when the drive does.
#pragma once

class QMenu;

namespace tarnwell {

class TfTarnwellMain;

inline constexpr char kOpenBookAction[] = "&Open Book…";
inline constexpr char kRecentBooksMenu[] = "Recent &Books";

// Adds the entries to `menu`; they act once the menu has closed.
void AddBookMenus(QMenu& menu, TfTarnwellMain& window);

}  // namespace tarnwell
