#include "app/view_context_menu.h"

#include <QMenu>
#include <algorithm>

#include "app/audio_book_exporter.h"
#include "app/books_menu.h"
#include "app/controls_menu.h"
#include "app/error_box.h"
#include "app/listener_menu.h"
#include "app/rich_text_view.h"
#include "app/tarnwell_main.h"
#include "core/audio_book_names.h"
#include "core/export_request.h"

namespace tarnwell {

namespace {

// The book shown, read as the window reads it: a listener's book without the
// rows for the reader's own, with the window's speed and voice. A voice of the
// desktop's cannot speak into a file, so the book's own voice stands in.
ExportedBook BookToExport(const TfTarnwellMain& window) {
  const ListenerChoices& choices = window.Choices();
  const bool builtIn = std::any_of(window.OfferedVoices().begin(), window.OfferedVoices().end(),
                                   [&](const VoiceOption& v) { return v.id == choices.voiceId; });
  ExportedBook book{
      QString::fromStdString(AudioBookFileName(window.BookTitle().toStdString())),
      {QStringLiteral("--voice"),
       builtIn ? QString::fromStdString(choices.voiceId) : QString::fromUtf8(kBooksOwnVoice),
       QStringLiteral("--rate"), QString::number(choices.ratePercent / 100.0, 'f', 2)}};
  if (const auto& file = window.ListenersBook()) {
    book.arguments << QStringLiteral("--listed-only") << QStringLiteral("--")
                   << QString::fromStdString(file->string());
  }
  return book;
}

}  // namespace

void InstallViewContextMenu(TfTarnwellMain& window) {
  // The export goes to the listener's Music folder, or where the last went.
  auto* exporter =
      new AudioBookExporter(&window, [&window] { return BookToExport(window); },
                            {[&window] { return window.ExportFolder(); },
                             [&window](const QString& folder) {
                               RunHandler(&window, [&] { window.KeepExportFolder(folder); });
                             }});
  RichTextView* view = window.riched;
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, exporter,
                   [&window, view, exporter](QPoint position) {
                     QMenu* menu = BuildViewContextMenu(*view, *exporter, position);
                     menu->addSeparator();
                     AddListenerMenus(*menu, window);
                     menu->addSeparator();
                     AddControlMenus(*menu, window);
                     menu->addSeparator();
                     AddBookMenus(*menu, window);
                     menu->setAttribute(Qt::WA_DeleteOnClose);
                     // popup, not exec: a reading goes on while the menu is open.
                     menu->popup(view->mapToGlobal(position));
                   });
}

QMenu* BuildViewContextMenu(RichTextView& view, AudioBookExporter& exporter, QPoint position) {
  QMenu* menu = view.CreateStandardContextMenu(position);
  menu->addSeparator();
  QAction* exportBook = menu->addAction(QString::fromUtf8(kExportAudioBookAction));
  QObject::connect(exportBook, &QAction::triggered, &exporter, &AudioBookExporter::Start);
  return menu;
}

}  // namespace tarnwell
