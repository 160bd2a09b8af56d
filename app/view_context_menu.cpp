#include "view_context_menu.h"

#include <QMenu>

#include "audio_book_exporter.h"
#include "rich_text_view.h"
#include "tarnwell_main.h"

namespace tarnwell {

void InstallViewContextMenu(TfTarnwellMain& window) {
  auto* exporter = new AudioBookExporter(&window);
  RichTextView* view = window.riched;
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, exporter,
                   [view, exporter](QPoint position) {
                     QMenu* menu = BuildViewContextMenu(*view, *exporter, position);
                     menu->setAttribute(Qt::WA_DeleteOnClose);
                     // popup, not exec: a reading goes on while the menu is open.
                     menu->popup(view->viewport()->mapToGlobal(position));
                   });
}

QMenu* BuildViewContextMenu(RichTextView& view, AudioBookExporter& exporter, QPoint position) {
  QMenu* menu = view.createStandardContextMenu(position);
  menu->addSeparator();
  QAction* exportBook = menu->addAction(QString::fromUtf8(kExportAudioBookAction));
  QObject::connect(exportBook, &QAction::triggered, &exporter, &AudioBookExporter::Start);
  return menu;
}

}  // namespace tarnwell
