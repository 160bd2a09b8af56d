/*
 * Shows entries that carry a nesting level as a tree that typing narrows, and reports the entry
 * picked by its index. Parents turns the flat levels into parent links, which both EntriesShown
 * and the constructor use. Each edit of the search field runs Narrow, which hides rows through
 * EntriesShown and moves the highlight to the first choosable match. Enter or a double click
 * reaches ChooseHighlighted, which emits Chosen and closes the dialog. The event filter passes
 * arrow keys from the field to the list and typed characters from the list to the field.
 */
#include "app/pick_list.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnwell {
namespace {

// Each item keeps its entry's index here, so ChooseHighlighted finds the entry whichever rows are
// hidden.
constexpr int kIndexRole = Qt::UserRole;

// Each entry's parent: the last entry before it of a lower level.
std::vector<std::optional<std::size_t>> Parents(const std::vector<PickEntry>& entries) {
  std::vector<std::optional<std::size_t>> parents(entries.size());
  std::vector<std::size_t> open;  // the chain of entries the next may nest under
  for (std::size_t i = 0; i < entries.size(); ++i) {
    while (!open.empty() && entries[open.back()].level >= entries[i].level) open.pop_back();
    if (!open.empty()) parents[i] = open.back();
    open.push_back(i);
  }
  return parents;
}

// `word` begins a word of `text`: "10" finds "Chapter 10" and "Chapter 104"
// but not "Chapter 110".
bool BeginsAWord(const QString& text, const QString& word) {
  // The search goes on from at+1, so a later match can still begin a word when an earlier one lies
  // inside a word.
  for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
       at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
    if (at == 0 || !text.at(at - 1).isLetterOrNumber()) return true;
  }
  return false;
}

bool HoldsEveryWord(const QString& text, const QStringList& words) {
  // With no words this returns true, so an empty search matches every entry.
  for (const QString& word : words) {
    if (!BeginsAWord(text, word)) return false;
  }
  return true;
}

}  // namespace

std::vector<bool> EntriesShown(const std::vector<PickEntry>& entries, const QString& search) {
  // Only spaces separate words, and runs of spaces make no empty word.
  const QStringList words = search.split(QChar(' '), Qt::SkipEmptyParts);
  const auto parents = Parents(entries);
  std::vector<bool> matches(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    matches[i] = HoldsEveryWord(entries[i].text, words);
  }
  std::vector<bool> shown(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!matches[i]) continue;
    shown[i] = true;
    // Every ancestor of a match is shown, so the match has a visible path in the tree.
    for (auto up = parents[i]; up; up = parents[*up]) shown[*up] = true;
  }
  // Parents come before their children: a match shows what nests under it.
  std::vector<bool> underMatch(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Parents come first, so underMatch of the parent is already final when its child is reached.
    if (const auto up = parents[i]) underMatch[i] = matches[*up] || underMatch[*up];
    if (underMatch[i]) shown[i] = true;
  }
  return shown;
}

PickList::PickList(QWidget* parent, const QString& title, std::vector<PickEntry> entries,
                   std::optional<std::size_t> current)
    : QDialog(parent),
      entries_(std::move(entries)),
      search_(new QLineEdit(this)),
      list_(new QTreeWidget(this)) {
  setWindowTitle(title);
  resize(420, 480);
  search_->setPlaceholderText(QStringLiteral("Type to search"));
  search_->setAccessibleName(QStringLiteral("Search"));
  search_->setClearButtonEnabled(true);
  list_->setAccessibleName(title);
  list_->setHeaderHidden(true);
  list_->setUniformRowHeights(true);
  list_->setRootIsDecorated(true);

  const auto parents = Parents(entries_);
  items_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The parent's item already exists here, since Parents only gives indexes lower than i.
    auto* item = parents[i] ? new QTreeWidgetItem(items_[*parents[i]]) : new QTreeWidgetItem(list_);
    item->setText(0, entries_[i].text);
    item->setData(0, kIndexRole, static_cast<qulonglong>(i));
    // Leaves only ItemIsEnabled, so the row shows but cannot be selected; ChooseHighlighted also
    // checks choosable.
    if (!entries_[i].choosable) item->setFlags(Qt::ItemIsEnabled);
    items_.push_back(item);
  }
  list_->expandAll();
  // A current index past the end falls back to the first entry.
  if (current && *current < items_.size()) {
    list_->setCurrentItem(items_[*current]);
  } else if (!items_.empty()) {
    list_->setCurrentItem(items_.front());
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(list_);
  search_->installEventFilter(this);
  list_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, &PickList::Narrow);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { ChooseHighlighted(); });
  search_->setFocus();
}

bool PickList::eventFilter(QObject* watched, QEvent* event) {
  // Enter chooses from either the field or the list.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    ChooseHighlighted();
    return true;
  }
  if (watched == search_) {
    // The search field keeps the keyboard; moving through the list is the
    // list's.
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        list_->setFocus();
        // The list takes focus only while it handles the key, so its highlight moves and typing
        // still goes to the field.
        QCoreApplication::sendEvent(list_, event);
        search_->setFocus();
        return true;
      default:
        break;
    }
  } else if (watched == list_ && !key->text().isEmpty() && key->text().at(0).isPrint()) {
    // Typing in the list searches, as it does in the field.
    search_->setFocus();
    // The field keeps focus after this, so later keys go to it directly.
    QCoreApplication::sendEvent(search_, event);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PickList::Narrow(const QString& search) {
  const std::vector<bool> shown = EntriesShown(entries_, search);
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setHidden(!shown[i]);
  // Enter goes to the first entry that holds the words, not to one shown
  // only for what nests in it.
  const QStringList words = search.split(QChar(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) {
    if (list_->currentItem() != nullptr) list_->scrollToItem(list_->currentItem());
    return;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (entries_[i].choosable && HoldsEveryWord(entries_[i].text, words)) {
      list_->setCurrentItem(items_[i]);
      list_->scrollToItem(items_[i]);
      return;
    }
  }
  // Without a choosable match nothing is highlighted, and Enter does nothing.
  list_->setCurrentItem(nullptr);
}

void PickList::ChooseHighlighted() {
  QTreeWidgetItem* current = list_->currentItem();
  // A hidden highlighted row does not count, so a filtered-out entry is never chosen.
  if (current == nullptr || current->isHidden()) return;
  const auto index = static_cast<std::size_t>(current->data(0, kIndexRole).toULongLong());
  if (!entries_[index].choosable) return;
  emit Chosen(index);
  close();
}

}  // namespace tarnwell
