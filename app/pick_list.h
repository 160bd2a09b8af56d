// A small window for choosing from more entries than a menu shows on the
// screen: a nested list under a search field. Typing narrows the list, Up
// and Down move in it, Enter chooses, Escape closes.
#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnwell {

struct PickEntry {
  QString text;
  // 1 at the top; an entry nests under the last one before it of a lower level.
  int level = 1;
  // A heading only gathers the entries under it.
  bool choosable = true;
};

// Which entries a search leaves in the list: those whose text has a word
// beginning with each word of `search` (in any case), the ones they nest
// under, and all that nests under them. All of them for a search of no words.
std::vector<bool> EntriesShown(const std::vector<PickEntry>& entries, const QString& search);

class PickList final : public QDialog {
  Q_OBJECT

 public:
  // `current`, the entry in force, starts highlighted.
  PickList(QWidget* parent, const QString& title, std::vector<PickEntry> entries,
           std::optional<std::size_t> current);

  QLineEdit* SearchField() const { return search_; }
  QTreeWidget* List() const { return list_; }

 signals:
  // The entry chosen, by its index among the entries given; the window then
  // closes.
  void Chosen(std::size_t index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Narrow(const QString& search);
  void ChooseHighlighted();

  std::vector<PickEntry> entries_;
  std::vector<QTreeWidgetItem*> items_;
  QLineEdit* search_;
  QTreeWidget* list_;
};

}  // namespace tarnwell
