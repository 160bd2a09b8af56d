// The reader as a media player on the session bus (MPRIS), so that the media
// keys of a keyboard or headset and the desktop's media controls start and
// stop the reading. The names below are those of the two D-Bus interfaces.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace tarnwell {

class TfTarnwellMain;

// Bus name prefix and object path fixed by MPRIS.
inline constexpr char kMprisServicePrefix[] = "org.mpris.MediaPlayer2.";
inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";

class MediaKeys : public QObject {
  Q_OBJECT

  // org.mpris.MediaPlayer2
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
  // org.mpris.MediaPlayer2.Player
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ Yes)
  Q_PROPERTY(bool CanPause READ Yes)
  Q_PROPERTY(bool CanSeek READ No)
  Q_PROPERTY(bool CanControl READ Yes)

 public:
  // Offers `window` on the session bus under org.mpris.MediaPlayer2.tarnwell
  // (or, when another reader holds that name, the same with ".instance<pid>").
  // Owned by the window. Without a session bus it offers nothing and reports
  // nothing: the reader runs without media keys.
  explicit MediaKeys(TfTarnwellMain& window);
  ~MediaKeys() override;

  // The bus name taken; empty without a session bus.
  const QString& ServiceName() const { return serviceName_; }

  bool CanQuit() const { return true; }
  bool CanRaise() const { return false; }
  bool HasTrackList() const { return false; }
  QString Identity() const;
  QString DesktopEntry() const;
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const { return {}; }

  // "Playing" while a reading runs, "Paused" while it is paused, else "Stopped".
  QString PlaybackStatus() const;
  // The book's title and author, the current chapter as the track, and the
  // chapter's estimated length.
  QVariantMap Metadata() const;
  // A chapter to go to after, or before, the place.
  bool CanGoNext() const;
  bool CanGoPrevious() const;
  // The reader keeps its own rate and volume; requests to change them are ignored.
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  double Volume() const { return 1.0; }
  void SetVolume(double) {}
  qlonglong Position() const { return 0; }

 public slots:
  void Raise() {}
  // Clicks Close.
  void Quit();
  // The next chapter, or back to the start of this one; a reading goes on there.
  void Next();
  void Previous();
  // Pauses a reading at once.
  void Pause();
  // During a reading (or with Read already asked for), click Stop.
  void Stop();
  // Resumes a paused reading; without a reading, clicks Read.
  void Play();
  // Read without a reading; during one, pause or resume.
  void PlayPause();
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  void OpenUri(const QString&) {}

 signals:
  void Seeked(qlonglong position);

 private:
  // The fixed answers of the Can... properties.
  bool Yes() const { return true; }
  bool No() const { return false; }

  bool Register();
  // A reading runs or a click of Read waits to start one.
  bool ReadingOrAboutTo() const;
  void ClickRead();
  void ClickStop();
  // Sends PropertiesChanged for what differs from what was last announced.
  void AnnounceChanges();
  // The track the place is in: a chapter; none outside the book's chapters.
  std::optional<std::int32_t> Track() const;

  TfTarnwellMain& window_;
  QDBusConnection bus_;
  QString serviceName_;
  bool readClickPending_ = false;
  QString announcedStatus_;
  QVariantMap announcedMetadata_;
  bool announcedCanGoNext_ = false;
  bool announcedCanGoPrevious_ = false;
};

}  // namespace tarnwell
