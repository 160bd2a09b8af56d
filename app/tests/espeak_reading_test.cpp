// End to end: the window reads a small book through the real eSpeak NG
// engine, its speech kept in memory instead of a sound device.
#include <QTest>
#include <algorithm>

#include "app/tests/window_fixture.h"
#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"
#include "speech/reading_pauses.h"
#include "testing/audio_analysis.h"

namespace tarnwell::test {
namespace {

// For every utterance the engine hands on: the silence before its first
// sound and the length of its speech, in seconds.
struct HeardAudio {
  std::vector<double> pauses;
  std::vector<double> spoken;
};

class MeasuringSink final : public AudioSink {
 public:
  explicit MeasuringSink(std::shared_ptr<HeardAudio> heard) : heard_(std::move(heard)) {}
  void Begin(int sampleRate) override { memory_.Begin(sampleRate); }
  void Write(std::span<const std::int16_t> samples) override { memory_.Write(samples); }
  void Drain() override {
    memory_.Drain();
    const std::vector<std::int16_t>& samples = memory_.Samples();
    const auto firstSound = std::find_if(samples.begin(), samples.end(), IsLoud);
    heard_->pauses.push_back(static_cast<double>(firstSound - samples.begin()) /
                             memory_.SampleRate());
    heard_->spoken.push_back(SpokenLengthMs(samples, memory_.SampleRate()) / 1000);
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
    QCOMPARE(heard->spoken.size(), std::size_t{4});
    for (double seconds : heard->spoken)
      QVERIFY2(seconds > 0.4, qPrintable(QString::number(seconds)));
    // Heard before each: nothing at the start, the heading's pause, a
    // sentence's, and a paragraph's, which the half-second pause of "AM" at
    // the end of the sentence before merges into rather than adds to.
    const std::vector<UtteranceBoundary> before = {
        UtteranceBoundary::kReadingStart, UtteranceBoundary::kChapterHeading,
        UtteranceBoundary::kSentence, UtteranceBoundary::kParagraph};
    for (std::size_t i = 0; i < before.size(); ++i) {
      const double expected = BoundaryGapMs(before[i]) / 1000.0;
      QVERIFY2(heard->pauses[i] >= expected && heard->pauses[i] < expected + 0.06,
               qPrintable(QString("utterance %1: %2 s").arg(i).arg(heard->pauses[i])));
    }
    QCOMPARE(window.FChapter, 2);
    QVERIFY(window.riched->SelectedText().startsWith("At dusk"));
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::EspeakReadingTest)
#include "espeak_reading_test.moc"
