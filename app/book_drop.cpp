#include "app/book_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "app/error_box.h"
#include "app/tarnwell_main.h"

namespace tarnwell {
namespace {

// The first local file a drag carries.
std::optional<QString> DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return std::nullopt;
}

class BookDropTarget final : public QObject {
 public:
  explicit BookDropTarget(TfTarnwellMain& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DroppedFile(drag->mimeData())) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> file = DroppedFile(drop->mimeData());
        if (!file) return false;
        drop->acceptProposedAction();
        // The drag's source waits for the drop to return: the book (and
        // any message about it) comes after.
        TfTarnwellMain& window = window_;
        window.RunAtPumpPoint([&window, path = file->toStdString()] {
          RunHandler(&window, [&] { window.OpenBook(path); });
        });
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  TfTarnwellMain& window_;
};

}  // namespace

void InstallBookDrop(TfTarnwellMain& window) {
  auto* target = new BookDropTarget(window);
  // The text's scroll area hands drops to its viewport; the rest of the
  // window takes them itself.
  QWidget* viewport = window.riched->Viewport();
  for (QWidget* widget : {static_cast<QWidget*>(&window), viewport}) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(target);
  }
  if (QWidget* editor = viewport->parentWidget()) editor->setAcceptDrops(true);
}

}  // namespace tarnwell
