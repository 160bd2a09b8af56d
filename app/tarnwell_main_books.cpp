// The listener's own books: opening one from a file, the place kept in each,
// and the way back to the reader's own book.
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>
#include <utility>

#include "app/book_drop.h"
#include "app/error_box.h"
#include "app/tarnwell_main.h"
#include "platform/book_file.h"
#include "platform/book_titles.h"
#include "platform/ini_file.h"

namespace tarnwell {
namespace {

constexpr char kOpenBookTitle[] = "Open Book";
constexpr char kBookFilters[] =
    "Books (*.epub *.txt *.rtf *.html *.htm *.xhtml);;"
    "EPUB books (*.epub);;Text (*.txt);;Rich text (*.rtf);;"
    "HTML (*.html *.htm *.xhtml);;All files (*)";

}  // namespace

void TfTarnwellMain::InstallBookOpening() {
  InstallBookDrop(*this);
  auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(open, &QShortcut::activated, this,
          [this] { RunHandler(this, [this] { ChooseBookToOpen(); }); });
  connect(this, &TfTarnwellMain::ReadingChanged, this, [this](bool reading) {
    if (reading || !afterReading_) return;
    RunAtPumpPoint([this, action = std::exchange(afterReading_, {})] { RunHandler(this, action); });
  });
}

void TfTarnwellMain::AfterReading(std::function<void()> action) {
  if (!IsReading()) {
    action();
    return;
  }
  afterReading_ = std::move(action);
  btnStopClick();
}

QString TfTarnwellMain::BookCaption() const {
  if (!listenersBook_) return QString::fromUtf8(kCaption);
  return listenersBookTitle_ + QStringLiteral(" — Tarnwell");
}

QString TfTarnwellMain::BookTitle() const {
  return listenersBook_ ? listenersBookTitle_ : QString::fromUtf8(kReaderBookTitle);
}

QString TfTarnwellMain::BookAuthor() const {
  return listenersBook_ ? listenersBookAuthor_ : QString::fromUtf8(kReaderBookAuthor);
}

void TfTarnwellMain::DescribeBook() {
  riched->SetAccessibleText(
      QStringLiteral("Book text"),
      BookTitle() + QStringLiteral(". Reading starts at the caret; the paragraph being read is "
                                   "selected."));
}

std::vector<std::string> TfTarnwellMain::RecentBooks() const {
  return ReadBookShelf(IniFile(settingsFile_)).Recent();
}

std::vector<std::string> TfTarnwellMain::RecentBookTitles() const {
  const IniFile settings(settingsFile_);
  const BookTitles titles = ReadBookTitles(settings);
  std::vector<std::string> shown;
  for (const std::string& path : ReadBookShelf(settings).Recent()) {
    shown.push_back(titles.TitleOf(path).value_or(""));
  }
  return shown;
}

const PronunciationTable& TfTarnwellMain::PronunciationRows() const {
  return listenersBook_ ? ListedPronunciationTable() : FullPronunciationTable();
}

std::vector<WordPronunciation> TfTarnwellMain::BookWordsAt(SourceSpan place) const {
  if (bookPronunciations_.Empty()) return {};
  return bookPronunciations_.ForPlace(BookText(), place);
}

void TfTarnwellMain::OpenBook(const std::filesystem::path& file) {
  if (IsReading()) {
    AfterReading([this, file] { OpenBook(file); });
    return;
  }
  const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
  const std::optional<FileStamp> stamp = StampOf(path);
  Book book = LoadBook(path);  // its error leaves the book shown as it is
  LeaveBook();
  ShowListenersBook(path, std::move(book), stamp.value_or(FileStamp{}));
}

void TfTarnwellMain::OpenReadersBook() {
  if (IsReading()) {
    AfterReading([this] { OpenReadersBook(); });
    return;
  }
  if (!listenersBook_) return;
  const Book book = LoadBook(FindReaderBook(), BookFileKinds::kRegularFile, kBookTextLimit);
  LeaveBook();
  ShowReadersBook(book);
  // Back where it was left, as Continue Where I Stopped would go.
  const IniFile settings(settingsFile_);
  lastClose_ = ReadBookmarkedBook(settings).empty() ? ReadStoppedPlace(settings) : std::nullopt;
  if (lastClose_) {
    FChapter = lastClose_->chapter;
    riched->SetSelection(lastClose_->cursor, 0);
    riched->ScrollCaret();
  }
  UpdateStatus();
  emit PlaceChanged();
}

void TfTarnwellMain::ShowReadersBook(const Book& book) {
  listenersBook_.reset();
  bookPronunciations_ = BookPronunciations(book);
  DescribeBook();
  riched->SetTextLimit(static_cast<int>(kBookTextLimit));
  riched->ClearText();
  riched->LoadDocument(book.document);
  LoadChapters(book.toc);
  setWindowTitle(BookCaption());
  FVoiceIndex = 0;
  FChapter = 0;
  lastClose_.reset();
}

void TfTarnwellMain::ShowListenersBook(const std::filesystem::path& path, Book book,
                                       const FileStamp& stamp) {
  const BookOpening opening = ReadBookShelf(IniFile(settingsFile_)).OpeningOf(path.string(), stamp);
  listenersBook_ = path;
  listenersBookStamp_ = stamp;
  listenersBookTitle_ =
      QString::fromStdString(book.title.empty() ? path.filename().string() : book.title);
  listenersBookAuthor_ = QString::fromStdString(book.author);
  bookPronunciations_ = BookPronunciations(book);
  DescribeBook();
  // Shown whole: the design's limit is for the reader's own book.
  riched->SetTextLimit(static_cast<int>(kListenerBookTextLimit));
  riched->ClearText();
  riched->LoadDocument(book.document);
  LoadChapters(std::move(book.toc));
  setWindowTitle(BookCaption());
  FVoiceIndex = 0;
  FChapter = 0;
  lastClose_.reset();
  if (opening.place > 0) lastClose_ = StoppedPlace{opening.place, 0, 0};
  JumpTo(opening.place);
  if (lastClose_) lastClose_->chapter = FChapter;
  if (opening.changed) {
    Flash(QStringLiteral("The book has changed since it was last open: it opens at its start"));
  } else if (!bookPronunciations_.Problems().empty()) {
    // The book reads all the same; the message says which words are read as written.
    Flash(QString::fromStdString(bookPronunciations_.Problems().front()));
  }
  // On the shelf at once, so that Recent Books lists it whatever happens next,
  // by its title where it has one.
  RunHandler(this, [this, &title = book.title] {
    WriteSettings([this, &title](IniUpdate& s) {
      KeepListenersPlace(s);
      KeepListenersTitle(s, title);
    });
  });
}

void TfTarnwellMain::LeaveBook() {
  if (listenersBook_) {
    WriteSettings([this](IniUpdate& settings) { KeepListenersPlace(settings); });
  } else if (riched->TextLength() > 0 && ReadBookmarkedBook(IniFile(settingsFile_)).empty()) {
    // Leaving the reader's own book keeps its place as a close does, in the
    // one bookmark; one the listener set in another book stays.
    btnSetBookmarkClick();
  }
}

void TfTarnwellMain::KeepListenersPlace(IniUpdate& settings) {
  if (!listenersBook_) return;
  // During a reading the paragraph being read is selected: its start is the place.
  // Merged at the write, so that another window's book keeps its place too.
  RememberOnShelf(settings, {listenersBook_->string(), listenersBookStamp_, riched->SelStart()});
}

void TfTarnwellMain::KeepListenersTitle(IniUpdate& settings, const std::string& title) {
  if (!listenersBook_) return;
  // First again, as on the shelf, so that a book opened often keeps its title
  // however many others come after it; merged at the write, as the shelf is.
  RememberTitle(settings, listenersBook_->string(), title);
}

void TfTarnwellMain::ChooseBookToOpen() {
  if (openBookDialog_) {
    openBookDialog_->raise();
    openBookDialog_->activateWindow();
    return;
  }
  // Where the book shown lies, else where the last one opened lay.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::vector<std::string> recent = RecentBooks();
  if (listenersBook_) {
    folder = QString::fromStdString(listenersBook_->parent_path().string());
  } else if (!recent.empty()) {
    folder = QString::fromStdString(std::filesystem::path(recent.front()).parent_path().string());
  }
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  auto* dialog = new QFileDialog(this, QString::fromUtf8(kOpenBookTitle), folder,
                                 QString::fromUtf8(kBookFilters));
  dialog->setObjectName(QStringLiteral("openBookDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  openBookDialog_ = dialog;
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
    RunAtPumpPoint([this, file] { RunHandler(this, [&] { OpenBook(file.toStdString()); }); });
  });
  dialog->open();  // not exec(): a reading goes on while the listener looks
}

}  // namespace tarnwell
