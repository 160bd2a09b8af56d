// The text view's context menu: the view's own entries (Copy, Select All) and
// the window's (Export Audio Book…).
#pragma once

#include <QPoint>

class QMenu;

namespace tarnwell {

class AudioBookExporter;
class RichTextView;
class TfTarnwellMain;

inline constexpr char kExportAudioBookAction[] = "Export Audio Book…";

// Gives the window's text view its context menu and the window an exporter.
void InstallViewContextMenu(TfTarnwellMain& window);

// The menu for a right click at `position` (the view's coordinates); the caller
// owns it.
QMenu* BuildViewContextMenu(RichTextView& view, AudioBookExporter& exporter, QPoint position);

}  // namespace tarnwell
