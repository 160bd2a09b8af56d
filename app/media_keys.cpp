#include "app/media_keys.h"

#include <QCoreApplication>
#include <QDBusMessage>

#include "app/tarnwell_main.h"
#include "mpris_player_adaptor.h"
#include "mpris_root_adaptor.h"
#include "reading/pronunciation_table.h"

namespace tarnwell {
namespace {

constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kBookTitle[] = "The Voyage of Jasper Tarnwell";
constexpr char kBookAuthor[] = "Amos Pellinger";
// Each chapter is one track; a path of our own, as MPRIS reserves its own.
constexpr char kChapterTrackPrefix[] = "/org/example/tarnwell/chapter/";
// MPRIS's own path for "no track".
constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// A chapter number a reading can reach: 0 before the first heading, up to the
// last. Go To Bookmark restores any number, one edited by hand among them.
bool IsChapterOfTheBook(std::int32_t chapter) {
  return chapter >= 0 && chapter <= HighestChapter();
}

}  // namespace

MediaKeys::MediaKeys(TfTarnwellMain& window)
    : QObject(&window), window_(window), bus_(QDBusConnection::sessionBus()) {
  new MprisRootAdaptor(this);
  new MprisPlayerAdaptor(this);
  if (!Register()) return;
  announcedStatus_ = PlaybackStatus();
  announcedChapter_ = window_.FChapter;
  connect(&window_, &TfTarnwellMain::ReadingChanged, this, [this](bool reading) {
    if (reading) readClickPending_ = false;
    AnnounceChanges();
  });
  // The chapter changes in two places: a heading read aloud (looked at when
  // the reading moves on to the next paragraph, and when it ends) and Go To
  // Bookmark (looked at once its click is over).
  connect(window_.riched, &RichTextView::CaretMoved, this, &MediaKeys::AnnounceChanges,
          Qt::QueuedConnection);
  connect(window_.btnGoToBookmark, &QAbstractButton::clicked, this, &MediaKeys::AnnounceChanges,
          Qt::QueuedConnection);
}

MediaKeys::~MediaKeys() {
  if (serviceName_.isEmpty()) return;
  bus_.unregisterObject(QString::fromLatin1(kMprisObjectPath));
  bus_.unregisterService(serviceName_);
}

bool MediaKeys::Register() {
  if (!bus_.isConnected()) return false;
  const QString name =
      QString::fromLatin1(kMprisServicePrefix) + QStringLiteral(TARNWELL_FOLDER_NAME);
  // A second reader takes a name of its own, as MPRIS asks.
  const QString instance =
      name + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
  for (const QString& candidate : {name, instance}) {
    if (bus_.registerService(candidate)) {
      serviceName_ = candidate;
      break;
    }
  }
  if (serviceName_.isEmpty()) return false;
  if (!bus_.registerObject(QString::fromLatin1(kMprisObjectPath), this,
                           QDBusConnection::ExportAdaptors)) {
    bus_.unregisterService(serviceName_);
    serviceName_.clear();
    return false;
  }
  return true;
}

QString MediaKeys::Identity() const {
  return QStringLiteral("Tarnwell");
}

QString MediaKeys::DesktopEntry() const {
  return QStringLiteral(TARNWELL_APP_ID);
}

QString MediaKeys::PlaybackStatus() const {
  return window_.IsReading() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MediaKeys::Metadata() const {
  const QStringList author{QString::fromUtf8(kBookAuthor)};
  QVariantMap metadata = {
      {QStringLiteral("xesam:title"), QString::fromUtf8(kBookTitle)},
      {QStringLiteral("xesam:album"), QString::fromUtf8(kBookTitle)},
      {QStringLiteral("xesam:artist"), author},
      {QStringLiteral("xesam:albumArtist"), author},
  };
  // A number outside the book would make no valid object path, and the bus
  // drops a message that holds one: it is no track instead.
  const std::int32_t chapter = window_.FChapter;
  QString track = QString::fromLatin1(kNoTrack);
  if (IsChapterOfTheBook(chapter)) {
    track = QString::fromLatin1(kChapterTrackPrefix) + QString::number(chapter);
    metadata.insert(QStringLiteral("xesam:trackNumber"), static_cast<int>(chapter));
  }
  metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track)));
  return metadata;
}

void MediaKeys::Quit() {
  window_.ClickAtPumpPoint(window_.btnClose);
}

void MediaKeys::Pause() {
  if (ReadingOrAboutTo()) ClickStop();
}

void MediaKeys::Stop() {
  if (ReadingOrAboutTo()) ClickStop();
}

void MediaKeys::Play() {
  if (!ReadingOrAboutTo()) ClickRead();
}

void MediaKeys::PlayPause() {
  if (ReadingOrAboutTo()) {
    ClickStop();
  } else {
    ClickRead();
  }
}

bool MediaKeys::ReadingOrAboutTo() const {
  return window_.IsReading() || readClickPending_;
}

void MediaKeys::ClickRead() {
  // Until the click has started the reading, a second Play must not start
  // another one inside it.
  readClickPending_ = true;
  window_.ClickAtPumpPoint(window_.btnRead);
}

void MediaKeys::ClickStop() {
  window_.ClickAtPumpPoint(window_.btnStop);
}

void MediaKeys::AnnounceChanges() {
  QVariantMap changed;
  if (const QString status = PlaybackStatus(); status != announcedStatus_) {
    announcedStatus_ = status;
    changed.insert(QStringLiteral("PlaybackStatus"), status);
  }
  if (window_.FChapter != announcedChapter_) {
    announcedChapter_ = window_.FChapter;
    changed.insert(QStringLiteral("Metadata"), Metadata());
  }
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QString::fromLatin1(kMprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
  bus_.send(signal);
}

}  // namespace tarnwell
