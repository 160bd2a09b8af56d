// The window's design, start-up and shut-down.
#include "app/tarnwell_main.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "app/accessibility.h"
#include "app/button_clicks.h"
#include "app/button_pictures.h"
#include "app/error_box.h"
#include "app/link_addresses.h"
#include "app/painting_speech_wait.h"
#include "app/view_context_menu.h"
#include "app/window_layout.h"
#include "platform/book_file.h"
#include "platform/ini_file.h"

namespace tarnwell {

// The window in being: it is set in the constructor before FormCreate runs, and the destructor
// clears it only while it still points to that window.
TfTarnwellMain* fTarnwellMain = nullptr;

namespace {

constexpr char kWindowFontFace[] = "MS Sans Serif";
constexpr int kWindowFontPoints = 8;
constexpr char kPanelHint[] = "You must be online for these links to work";
const QColor kTeal(0, 128, 128);
const QColor kLinkColour(255, 255, 160);

// The design's face, narrowed: the faces that stand in for it on Linux are
// wider, and the captions must still fit their buttons and the panel.
QFont DesignFont(int points, bool bold) {
  QFont font(kWindowFontFace);
  font.setPointSize(points);
  font.setBold(bold);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

}  // namespace

// The steps run in order. The controls exist before the voice and the handlers are wired to them,
// and the start-up handlers run last, each inside RunHandler.
TfTarnwellMain::TfTarnwellMain(const EngineConnector& connectEngine, SettingsLocation settings,
                               std::optional<std::filesystem::path> book)
    : settingsFile_(std::move(settings.file)),
      settingsFolderMadeOnWrite_(settings.createsFolder),
      connectEngine_(connectEngine),
      startingBook_(std::move(book)) {
  BuildControls();
  // connectEngine() runs outside RunHandler, so an exception from it (such as SpeechError) leaves
  // the constructor, and RunReader's box shows it.
  SpVoice1 =
      std::make_unique<TSpVoice>(connectEngine(), std::make_unique<PaintingSpeechWait>(this));
  ConnectHandlers();
  InstallViewContextMenu(*this);
  // Set before FormCreate, so the start-up code can already reach the window through
  // fTarnwellMain.
  fTarnwellMain = this;
  RunHandler(this, [this] { FormCreate(); });
  RestoreListenerChoices();
  InstallListenerKeys();
  InstallControlKeys();
  InstallBookOpening();
  RunHandler(this, [this] { RestoreControls(); });
}

// FormDestroy writes the closing settings while fTarnwellMain still points here.
TfTarnwellMain::~TfTarnwellMain() {
  RunHandler(this, [this] { FormDestroy(); });
  if (fTarnwellMain == this) fTarnwellMain = nullptr;
}

// Each design button gets the bold 12-point design font and a 16x16 icon. setAutoDefault(false)
// keeps it from becoming the default button when it takes the focus, and the button is passed to
// ClickOnShortcut.
QPushButton* TfTarnwellMain::AddButton(const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setGeometry(geometry);
  button->setFont(DesignFont(12, true));
  button->setIconSize(QSize(16, 16));
  button->setAutoDefault(false);
  ClickOnShortcut(button);
  return button;
}

// Needs pnlSpeaking built first: the label is the panel's child, and its geometry is in the
// panel's coordinates. The callers space the links 19 pixels apart, from 26 to 140.
LinkLabel* TfTarnwellMain::AddLink(const char* caption, int top) {
  auto* label = new LinkLabel(QString::fromUtf8(caption), pnlSpeaking);
  label->setGeometry(8, top, 148, 17);
  QFont font = DesignFont(kWindowFontPoints, false);
  font.setUnderline(true);
  label->setFont(font);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, kLinkColour);
  label->setPalette(colours);
  return label;
}

void TfTarnwellMain::BuildControls() {
  setWindowTitle(QString::fromUtf8(kCaption));
  resize(kDesignWindowSize);
  move(192, 104);
  QFont windowFont(kWindowFontFace);
  windowFont.setPointSize(kWindowFontPoints);
  setFont(windowFont);

  riched = new RichTextView(this);
  riched->setGeometry(2, 2, 600, 571);
  riched->setFocusPolicy(Qt::ClickFocus);  // no tab stop

  // In the free strip under the text view, across the window's bottom edge.
  statusLine = new StatusLine(this);
  // Sits just below the text view, which ends at 2 + 571 = 573, and spans nearly the full width.
  statusLine->setGeometry(4, 575, 772, 23);

  btnRead = AddButton("&Read", {608, 6, 159, 48});
  btnRead->setIcon(MakeButtonPicture(ButtonPicture::Loudspeaker));
  btnStop = AddButton("&Stop", {608, 75, 159, 48});
  btnStop->setIcon(MakeButtonPicture(ButtonPicture::StopSquare));
  btnSetBookmark = AddButton("Set &Bookmark", {608, 144, 159, 48});
  btnSetBookmark->setIcon(MakeButtonPicture(ButtonPicture::ClosedBook));
  btnGoToBookmark = AddButton("&Go To Bookmark", {608, 214, 159, 48});
  btnGoToBookmark->setIcon(MakeButtonPicture(ButtonPicture::OpenBook));

  // Built before the links and Label1, which are created as its children.
  pnlSpeaking = new Panel(this);
  pnlSpeaking->setGeometry(608, 276, 160, 165);
  pnlSpeaking->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlSpeaking->setAutoFillBackground(true);
  QPalette teal = pnlSpeaking->palette();
  teal.setColor(QPalette::Window, kTeal);
  pnlSpeaking->setPalette(teal);
  pnlSpeaking->setToolTip(QString::fromUtf8(kPanelHint));

  Label1 = new QLabel(QStringLiteral("Links..."), pnlSpeaking);
  Label1->setGeometry(8, 4, 148, 18);
  Label1->setFont(DesignFont(10, true));
  QPalette white = Label1->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(white);

  lblAmosPellingerLink = AddLink("Amos Pellinger", 26);
  lblMillbrookHeronLink = AddLink("\"Millbrook Heron\" Lectorin", 45);
  lblNellHarrow = AddLink("\"Nell Harrow\" Lectorin", 64);
  lblQuillReader = AddLink("\"Quill Banbury\" Lectorin", 83);
  lbl4Novels = AddLink("Download my novels", 102);
  lblAllSoftware = AddLink("Check out my other software", 121);
  lblemail = AddLink("Send me e-mail", 140);

  btnIncreaseFont = AddButton("&Font Size +", {608, 453, 159, 48});
  btnIncreaseFont->setIcon(MakeButtonPicture(ButtonPicture::LargerLetters));
  btnClose = AddButton("&Close", {608, 521, 159, 48});
  btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  // The design's names, for accessibility tools and tests.
  const std::pair<QObject*, const char*> names[] = {
      {riched, "riched"},
      {btnRead, "btnRead"},
      {btnStop, "btnStop"},
      {btnSetBookmark, "btnSetBookmark"},
      {btnGoToBookmark, "btnGoToBookmark"},
      {btnIncreaseFont, "btnIncreaseFont"},
      {pnlSpeaking, "pnlSpeaking"},
      {Label1, "Label1"},
      {lblAmosPellingerLink, "lblAmosPellingerLink"},
      {lblMillbrookHeronLink, "lblMillbrookHeronLink"},
      {lblNellHarrow, "lblNellHarrow"},
      {lblQuillReader, "lblQuillReader"},
      {lbl4Novels, "lbl4Novels"},
      {lblAllSoftware, "lblAllSoftware"},
      {lblemail, "lblemail"},
      {btnClose, "btnClose"},
  };
  for (const auto& [control, name] : names) control->setObjectName(QString::fromLatin1(name));
  setObjectName(QStringLiteral("fTarnwellMain"));
  DescribeControls();

  // Chains the six buttons from top to bottom; the text view, with ClickFocus, gets no tab stop.
  setTabOrder(btnRead, btnStop);
  setTabOrder(btnStop, btnSetBookmark);
  setTabOrder(btnSetBookmark, btnGoToBookmark);
  setTabOrder(btnGoToBookmark, btnIncreaseFont);
  setTabOrder(btnIncreaseFont, btnClose);
  // Read holds the focus when the window first shows.
  btnRead->setFocus();
}

void TfTarnwellMain::DescribeControls() {
  InstallAccessibleKinds();
  // What a screen reader says for each control: its name (the buttons and the
  // links are named by their captions), then what it does.
  struct Spoken {
    QWidget* control;
    const char* name;
    std::string description;
  };
  const auto opens = [](const char* address) { return std::string("Opens ") + address; };
  std::string_view mailbox = EmailLinkAddress;
  // The e-mail link is described by its bare mailbox: the "mailto:" scheme is cut off, and what
  // follows it is kept.
  mailbox.remove_prefix(std::string_view("mailto:").size());
  DescribeBook();
  const Spoken spoken[] = {
      {pnlSpeaking, "Links", kPanelHint},
      {btnRead, nullptr, "Reads the book aloud from the caret, paragraph by paragraph"},
      {btnStop, nullptr, "Stops the reading after the sentence being spoken"},
      {btnSetBookmark, nullptr, "Saves the place in the book"},
      {btnGoToBookmark, nullptr, "Returns to the saved place"},
      {btnIncreaseFont, nullptr, "Makes the text larger, up to 48 points"},
      {btnClose, nullptr, "Closes the reader and saves the place as the bookmark"},
      {lblAmosPellingerLink, nullptr, opens(AuthorLinkAddress)},
      {lblMillbrookHeronLink, nullptr, opens(SharedTitleLinkAddress)},
      {lblNellHarrow, nullptr, opens(SharedTitleLinkAddress)},
      {lblQuillReader, nullptr, opens(QuillReaderLinkAddress)},
      {lbl4Novels, nullptr, opens(NovelsLinkAddress)},
      {lblAllSoftware, nullptr, opens(SoftwareLinkAddress)},
      {lblemail, nullptr, "Writes to " + std::string(mailbox)},
  };
  for (const Spoken& control : spoken) {
    // Buttons and links keep the accessible name Qt takes from their caption; only entries with a
    // name set (the panel) get one here.
    if (control.name != nullptr)
      control.control->setAccessibleName(QString::fromUtf8(control.name));
    control.control->setAccessibleDescription(QString::fromStdString(control.description));
  }
}

void TfTarnwellMain::ConnectHandlers() {
  // Every handler runs inside RunHandler: its error ends it and reaches the box.
  const auto on = [this](auto* sender, auto signal, void (TfTarnwellMain::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { RunHandler(this, [&] { (this->*handler)(); }); });
  };
  on(btnRead, &QPushButton::clicked, &TfTarnwellMain::btnReadClick);
  on(btnStop, &QPushButton::clicked, &TfTarnwellMain::btnStopClick);
  on(btnSetBookmark, &QPushButton::clicked, &TfTarnwellMain::btnSetBookmarkClick);
  on(btnGoToBookmark, &QPushButton::clicked, &TfTarnwellMain::btnGoToBookmarkClick);
  on(btnIncreaseFont, &QPushButton::clicked, &TfTarnwellMain::btnIncreaseFontClick);
  on(lblAmosPellingerLink, &LinkLabel::clicked, &TfTarnwellMain::lblAmosPellingerLinkClick);
  on(lblMillbrookHeronLink, &LinkLabel::clicked, &TfTarnwellMain::lblMillbrookHeronLinkClick);
  on(lblNellHarrow, &LinkLabel::clicked, &TfTarnwellMain::lblNellHarrowClick);
  on(lblQuillReader, &LinkLabel::clicked, &TfTarnwellMain::lblQuillReaderClick);
  on(lbl4Novels, &LinkLabel::clicked, &TfTarnwellMain::lbl4NovelsClick);
  on(lblAllSoftware, &LinkLabel::clicked, &TfTarnwellMain::lblAllSoftwareClick);
  on(lblemail, &LinkLabel::clicked, &TfTarnwellMain::lblemailClick);
  // Close is connected to QWidget::close directly, not through RunHandler; the closing settings
  // are written later, when the window is destroyed.
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfTarnwellMain::FormCreate() {
  InitializeForm();
}

void TfTarnwellMain::FormDestroy() {
  WriteClosingSettings();
}

// Writes what a shutdown writes without closing the window, for the session manager's request
// before a logout.
void TfTarnwellMain::SaveAsClose() {
  RunHandler(this, [this] { WriteClosingSettings(); });
}

void TfTarnwellMain::WriteClosingSettings() {
  // The position, the bookmark and the listener's choices reach the file
  // together, or none does.
  IniUpdate settings(settingsFile_);
  // While the writes below run, closingWrites_ points at this update, so WriteSettings calls made
  // from them add to it rather than commit updates of their own. The scope guard clears the
  // pointer even when a write throws; an exception also skips Commit, so nothing reaches the file.
  closingWrites_ = &settings;
  const auto done = qScopeGuard([this] { closingWrites_ = nullptr; });
  SaveWindowPosition();
  // The design's close keeps its place in the one bookmark; a book of the
  // listener's keeps it on the shelf, and the bookmark stays where it was set.
  if (listenersBook_) {
    KeepListenersPlace(settings);
  } else {
    // Clicking Set Bookmark runs that button's handler, so the close saves the place just as the
    // button does.
    btnSetBookmark->click();
  }
  SaveListenerChoices();
  SaveControls();
  // Reached only when every write above has returned.
  settings.Commit();
}

// Makes sure the settings folder is ready, then either adds to the update of a close in progress
// or opens, writes and commits an update of its own.
void TfTarnwellMain::WriteSettings(const std::function<void(IniUpdate&)>& write) {
  PrepareSettingsWrite();
  if (closingWrites_ != nullptr) {
    write(*closingWrites_);
    return;
  }
  IniUpdate settings(settingsFile_);
  write(settings);
  settings.Commit();
}

void TfTarnwellMain::InitializeForm() {
  // Seeded from the clock, so each start gets a different background; the status line's text
  // colour follows it through the palette change.
  std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  QPalette background = palette();
  background.setColor(QPalette::Window, RandomBackground(generator));
  setPalette(background);
  setAutoFillBackground(true);

  // Equal minimum and maximum sizes fix the window at its design size, which the fixed control
  // geometry needs.
  setMaximumHeight(height());
  setMinimumHeight(height());
  setMaximumWidth(width());
  setMinimumWidth(width());

  // Qt scales the design to the screen's resolution by itself and a plain
  // widget has no automatic scroll bars, so only the face is left to set.
  QFont windowFont = font();
  windowFont.setFamily(kWindowFontFace);
  setFont(windowFont);

  RestoreWindowPosition();

  // A book asked for at start that cannot be read leaves the reader's own,
  // and its message follows everything else.
  std::exception_ptr startingBookError;
  // A starting book that opens returns at once. One that throws has its error kept; the reader's
  // own book is loaded, and only then is the error thrown again, so the window has text before the
  // error reaches RunHandler.
  if (startingBook_) {
    try {
      OpenBook(*startingBook_);
      return;
    } catch (const std::exception&) {
      startingBookError = std::current_exception();
    }
  }
  ShowReadersBook(LoadBook(FindReaderBook(), BookFileKinds::kRegularFile, kBookTextLimit));
  if (startingBookError) std::rethrow_exception(startingBookError);
}

void TfTarnwellMain::RestoreWindowPosition() {
  const IniFile settings(settingsFile_);
  // Without saved values the window is centred on the primary screen; Left and Top under Metrics
  // override this, and either way the design's move(192, 104) is replaced.
  const QPoint centred = CentredOrigin(QGuiApplication::primaryScreen()->geometry().size(), size());
  const int left = settings.ReadInteger("Metrics", "Left", centred.x());
  const int top = settings.ReadInteger("Metrics", "Top", centred.y());
  move(left, top);
}

void TfTarnwellMain::SaveWindowPosition() {
  // pos(), not x() and y(): only pos() is the outer corner in every state of
  // the native window.
  const QPoint corner = pos();
  // Goes through WriteSettings, so during a close the position joins the closing update.
  WriteSettings([&](IniUpdate& settings) {
    settings.WriteInteger("Metrics", "Left", corner.x());
    settings.WriteInteger("Metrics", "Top", corner.y());
  });
}

void TfTarnwellMain::PrepareSettingsWrite() const {
  // Passes the settings file and whether its folder is made on write.
  PrepareSettingsFolder({settingsFile_, settingsFolderMadeOnWrite_});
}

void TfTarnwellMain::SpVoice1Bookmark() {}

}  // namespace tarnwell
