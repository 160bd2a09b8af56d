// End to end: the window reads a small book through the real eSpeak NG
// engine, its speech kept in memory instead of a sound device.
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/tests/window_fixture.h"
#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"
#include "speech/reading_pauses.h"
#include "testing/audio_analysis.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"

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

// The phonemes eSpeak NG spoke for each utterance, in order.
struct HeardPhonemes {
  const EspeakEngine* engine = nullptr;
  std::vector<std::string> utterances;
};

class PhonemeSink final : public AudioSink {
 public:
  explicit PhonemeSink(std::shared_ptr<HeardPhonemes> heard) : heard_(std::move(heard)) {}
  void Begin(int) override {}
  void Write(std::span<const std::int16_t>) override {}
  // The engine has traced the utterance by the time it drains.
  void Drain() override { heard_->utterances.push_back(heard_->engine->LastPhonemes()); }

 private:
  std::shared_ptr<HeardPhonemes> heard_;
};

// Quillon and Ysolde as eSpeak NG reads them are "kw'Il@n" and "'VsoUld";
// the book says "kee-yon" in a span for one occurrence, and "iz-OLD-uh" in
// its lexicon for every one.
std::string BookWithItsOwnPronunciations() {
  test::EpubBook book;
  book.chapters = {
      {"one.xhtml",
       test::XhtmlDocument("One",
                           "<h1>One</h1><p>Captain <span ssml:alphabet=\"ipa\" "
                           "ssml:ph=\"\u02c8ki\u02d0j\u0252n\">Quillon</span> met Ysolde.</p>"
                           "<p>Then Quillon went home with Ysolde.</p>")}};
  book.contents = {{"One", "one.xhtml"}};
  book.extraManifest =
      "    <item id=\"names\" href=\"names.pls\" media-type=\"application/pls+xml\"/>\n";
  book.extraEntries = {
      {"OEBPS/names.pls",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lexicon version=\"1.0\" "
       "xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" alphabet=\"x-sampa\" "
       "xml:lang=\"en\"><lexeme><grapheme>Ysolde</grapheme><phoneme>I\"zoUld@</phoneme>"
       "</lexeme></lexicon>"}};
  return test::MakeEpub(book);
}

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

  // A book the listener opens is heard with its own pronunciations, and its
  // reading ends at its last sentence.
  void readsAListenersBookWithItsOwnPronunciationsToItsEnd() {
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook("{\\rtf1\\ansi The reader's own book.\\par}");
    const std::filesystem::path book = folder.Path("quillon.epub");
    test::WriteFile(book, BookWithItsOwnPronunciations());
    auto heard = std::make_shared<HeardPhonemes>();
    const EngineConnector espeak = [heard] {
      auto engine = std::make_unique<EspeakEngine>(std::make_unique<PhonemeSink>(heard));
      engine->SetPhonemeTracing(true);
      heard->engine = engine.get();
      return engine;
    };
    TfTarnwellMain window(espeak, folder.SettingsFile(), book);
    QVERIFY(window.ListenersBook());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A reading that waited at the end would never return from its click.
    bool stoppedByTheTest = false;
    QTimer::singleShot(20000, &window, [&] {
      stoppedByTheTest = true;
      window.btnStop->click();
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(!stoppedByTheTest);
    QVERIFY(!window.IsReading());
    QVERIFY2(boxes.boxes().empty(), qPrintable(boxes.Texts().join('\n')));

    const std::vector<std::string>& spoken = heard->utterances;
    QCOMPARE(spoken.size(), std::size_t{3});  // the heading and two sentences
    const auto holds = [&](std::size_t utterance, const char* phonemes) {
      return spoken[utterance].find(phonemes) != std::string::npos;
    };
    QVERIFY2(holds(1, "k'i:j0n") && holds(1, "Iz'oUld@"), spoken[1].c_str());
    // The span was for its own word; the lexicon is for every one.
    QVERIFY2(holds(2, "kw'Il@n") && holds(2, "Iz'oUld@"), spoken[2].c_str());
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::EspeakReadingTest)
#include "espeak_reading_test.moc"
