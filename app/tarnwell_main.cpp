// The window's design, start-up and shut-down.
#include "tarnwell_main.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <chrono>
#include <random>
#include <utility>

#include "button_pictures.h"
#include "error_box.h"
#include "ini_file.h"
#include "view_context_menu.h"
#include "window_layout.h"

namespace tarnwell {

TfTarnwellMain* fTarnwellMain = nullptr;

namespace {

constexpr char kCaption[] = " Lectorin for Amos Pellinger's \"The Voyage of Jasper Tarnwell\"";
constexpr char kWindowFontFace[] = "MS Sans Serif";
constexpr int kWindowFontPoints = 8;
constexpr char kPanelHint[] = "You must be online for these links to work";
constexpr int kTextLimit = 0xFFFFF;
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

TfTarnwellMain::TfTarnwellMain(const EngineConnector& connectEngine,
                               std::filesystem::path settingsFile)
    : settingsFile_(std::move(settingsFile)) {
  BuildControls();
  SpVoice1 = std::make_unique<TSpVoice>(connectEngine());
  ConnectHandlers();
  InstallViewContextMenu(*this);
  fTarnwellMain = this;
  RunHandler(this, [this] { FormCreate(); });
}

TfTarnwellMain::~TfTarnwellMain() {
  RunHandler(this, [this] { FormDestroy(); });
  if (fTarnwellMain == this) fTarnwellMain = nullptr;
}

QPushButton* TfTarnwellMain::AddButton(const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setGeometry(geometry);
  button->setFont(DesignFont(12, true));
  button->setIconSize(QSize(16, 16));
  button->setAutoDefault(false);
  return button;
}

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

  btnRead = AddButton("&Read", {608, 6, 159, 48});
  btnRead->setIcon(MakeButtonPicture(ButtonPicture::Loudspeaker));
  btnStop = AddButton("&Stop", {608, 75, 159, 48});
  btnStop->setIcon(MakeButtonPicture(ButtonPicture::StopSquare));
  btnSetBookmark = AddButton("Set &Bookmark", {608, 144, 159, 48});
  btnSetBookmark->setIcon(MakeButtonPicture(ButtonPicture::ClosedBook));
  btnGoToBookmark = AddButton("&Go To Bookmark", {608, 214, 159, 48});
  btnGoToBookmark->setIcon(MakeButtonPicture(ButtonPicture::OpenBook));

  pnlSpeaking = new QFrame(this);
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

  setTabOrder(btnRead, btnStop);
  setTabOrder(btnStop, btnSetBookmark);
  setTabOrder(btnSetBookmark, btnGoToBookmark);
  setTabOrder(btnGoToBookmark, btnIncreaseFont);
  setTabOrder(btnIncreaseFont, btnClose);
  btnRead->setFocus();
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
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfTarnwellMain::FormCreate() {
  InitializeForm();
}

void TfTarnwellMain::FormDestroy() {
  SaveWindowPosition();
  btnSetBookmark->click();
}

void TfTarnwellMain::InitializeForm() {
  std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  QPalette background = palette();
  background.setColor(QPalette::Window, RandomBackground(generator));
  setPalette(background);
  setAutoFillBackground(true);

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

  riched->SetTextLimit(kTextLimit);
  riched->ClearText();
  riched->LoadDocument(LoadBookFile(kBookFileName));
}

void TfTarnwellMain::RestoreWindowPosition() {
  const IniFile settings(settingsFile_);
  const QPoint centred = CentredOrigin(QGuiApplication::primaryScreen()->geometry().size(), size());
  const int left = settings.ReadInteger("Metrics", "Left", centred.x());
  const int top = settings.ReadInteger("Metrics", "Top", centred.y());
  move(left, top);
}

void TfTarnwellMain::SaveWindowPosition() {
  // pos(), not x() and y(): only pos() is the outer corner in every state of
  // the native window.
  const QPoint corner = pos();
  IniFile settings(settingsFile_);
  settings.WriteInteger("Metrics", "Left", corner.x());
  settings.WriteInteger("Metrics", "Top", corner.y());
}

void TfTarnwellMain::SpVoice1Bookmark() {}

}  // namespace tarnwell
