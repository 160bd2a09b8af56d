// End to end: the window reads a small book through the real eSpeak NG
// engine, its speech kept in memory instead of a sound device.
#include <QTest>

#include "espeak_engine.h"
#include "memory_audio_sink.h"
#include "window_fixture.h"

namespace tarnwell::test {
namespace {

// Keeps the length and rate of every utterance the engine hands on.
struct HeardAudio {
  std::vector<double> seconds;
};

class MeasuringSink final : public AudioSink {
 public:
  explicit MeasuringSink(std::shared_ptr<HeardAudio> heard) : heard_(std::move(heard)) {}
  void Begin(int sampleRate) override { memory_.Begin(sampleRate); }
  void Write(std::span<const std::int16_t> samples) override { memory_.Write(samples); }
  void Drain() override {
    memory_.Drain();
    heard_->seconds.push_back(static_cast<double>(memory_.Samples().size()) / memory_.SampleRate());
  }

 private:
  MemoryAudioSink memory_;
  std::shared_ptr<HeardAudio> heard_;
};

}  // namespace

class EspeakReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheBookAloudUntilTheClosingWords() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook(
        "{\\rtf1\\ansi CHAPTER II\\par\\par The river was high. Mr. Crane waited at 9 a.m.\\par "
        "At dusk they walked him home at last. This is never heard.\\par}");
    auto heard = std::make_shared<HeardAudio>();
    const EngineConnector espeak = [heard] {
      return std::make_unique<EspeakEngine>(std::make_unique<MeasuringSink>(heard));
    };
    TfTarnwellMain window(espeak, folder.SettingsFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.btnRead, Qt::LeftButton);

    QVERIFY2(boxes.boxes().empty(), qPrintable(boxes.Texts().join('\n')));
    // The heading, two sentences, and the one with the closing words.
    QCOMPARE(heard->seconds.size(), std::size_t{4});
    for (double seconds : heard->seconds)
      QVERIFY2(seconds > 0.4, qPrintable(QString::number(seconds)));
    // "Mister Crane waited at 9 AM" and a half-second pause outlast "The river was high".
    QVERIFY(heard->seconds[2] > heard->seconds[1] + 0.3);
    QCOMPARE(window.FChapter, 2);
    QVERIFY(window.riched->SelectedText().startsWith("At dusk"));
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::EspeakReadingTest)
#include "espeak_reading_test.moc"
