#include "app/media_keys.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <cmath>

#include "app/tarnwell_main.h"
#include "mpris_player_adaptor.h"
#include "mpris_root_adaptor.h"
#include "reading/pronunciation_table.h"

namespace tarnwell {
namespace {

constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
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
  announcedMetadata_ = Metadata();
  announcedCanGoNext_ = CanGoNext();
  announcedCanGoPrevious_ = CanGoPrevious();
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
  // A pause, and each sentence, skip or jump (the chapter's length follows
  // the speed and voice too).
  connect(&window_, &TfTarnwellMain::PauseChanged, this, &MediaKeys::AnnounceChanges);
  connect(&window_, &TfTarnwellMain::PlaceChanged, this, &MediaKeys::AnnounceChanges);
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
  if (window_.IsPaused()) return QStringLiteral("Paused");
  return window_.IsReading() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

bool MediaKeys::CanGoNext() const {
  return window_.HasChapter(true);
}

bool MediaKeys::CanGoPrevious() const {
  return window_.HasChapter(false);
}

std::optional<std::int32_t> MediaKeys::Track() const {
  // A listener's book counts the entries of its contents; the reader's own,
  // the chapter its reading has reached. A number outside the book would make
  // no valid object path, and the bus drops a message that holds one: it is
  // no track instead.
  if (window_.ListenersBook()) {
    const std::optional<std::size_t> entry = window_.CurrentChapter();
    if (!entry) return std::nullopt;
    return static_cast<std::int32_t>(*entry + 1);
  }
  if (!IsChapterOfTheBook(window_.FChapter)) return std::nullopt;
  return window_.FChapter;
}

QVariantMap MediaKeys::Metadata() const {
  QVariantMap metadata = {
      {QStringLiteral("xesam:title"), window_.BookTitle()},
      {QStringLiteral("xesam:album"), window_.BookTitle()},
  };
  if (const QString author = window_.BookAuthor(); !author.isEmpty()) {
    metadata.insert(QStringLiteral("xesam:artist"), QStringList{author});
    metadata.insert(QStringLiteral("xesam:albumArtist"), QStringList{author});
  }
  const std::optional<std::int32_t> chapter = Track();
  QString track = QString::fromLatin1(kNoTrack);
  if (chapter) {
    track = QString::fromLatin1(kChapterTrackPrefix) + QString::number(*chapter);
    metadata.insert(QStringLiteral("xesam:trackNumber"), static_cast<int>(*chapter));
  }
  metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track)));
  if (const auto seconds = window_.ChapterSeconds()) {
    // In microseconds, as MPRIS counts; whole seconds, so that the estimate's
    // small corrections per sentence are not announced.
    metadata.insert(QStringLiteral("mpris:length"),
                    static_cast<qlonglong>(std::llround(*seconds)) * 1000000);
  }
  return metadata;
}

void MediaKeys::Quit() {
  window_.ClickAtPumpPoint(window_.btnClose);
}

void MediaKeys::Pause() {
  window_.Pause();
}

void MediaKeys::Stop() {
  if (ReadingOrAboutTo()) ClickStop();
}

void MediaKeys::Play() {
  if (window_.IsPaused()) {
    window_.Resume();
  } else if (!ReadingOrAboutTo()) {
    ClickRead();
  }
}

void MediaKeys::PlayPause() {
  if (window_.IsReading()) {
    window_.TogglePause();
  } else if (!readClickPending_) {
    ClickRead();
  }
}

void MediaKeys::Next() {
  window_.SkipChapter(true);
}

void MediaKeys::Previous() {
  window_.SkipChapter(false);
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
  if (QVariantMap metadata = Metadata(); metadata != announcedMetadata_) {
    announcedMetadata_ = metadata;
    changed.insert(QStringLiteral("Metadata"), metadata);
  }
  if (const bool next = CanGoNext(); next != announcedCanGoNext_) {
    announcedCanGoNext_ = next;
    changed.insert(QStringLiteral("CanGoNext"), next);
  }
  if (const bool previous = CanGoPrevious(); previous != announcedCanGoPrevious_) {
    announcedCanGoPrevious_ = previous;
    changed.insert(QStringLiteral("CanGoPrevious"), previous);
  }
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QString::fromLatin1(kMprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
  bus_.send(signal);
}

}  // namespace tarnwell
