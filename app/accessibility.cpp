#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/link_label.h"
#include "app/tarnwell_main.h"

namespace tarnwell {
namespace {

// A link label: named by its caption unless named otherwise, and pressed like
// a mouse click, which the labels do not take from the keyboard.
class AccessibleLink final : public QAccessibleWidget {
 public:
  explicit AccessibleLink(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) Label()->Activate();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  LinkLabel* Label() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* ReaderKinds(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  const auto is = [&className](const QMetaObject& kind) {
    return className == QLatin1String(kind.className());
  };
  if (is(LinkLabel::staticMetaObject)) return new AccessibleLink(static_cast<LinkLabel*>(widget));
  if (is(Panel::staticMetaObject)) return new QAccessibleWidget(widget, QAccessible::Pane);
  // A plain widget as top-level window would be a "filler"; screen readers
  // look for a frame.
  if (is(TfTarnwellMain::staticMetaObject))
    return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleKinds() {
  static const bool installed = [] {
    QAccessible::installFactory(ReaderKinds);
    return true;
  }();
  (void)installed;
}

}  // namespace tarnwell
