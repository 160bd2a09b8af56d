// Book text that spells out the reader's own elements, read the whole way:
// through the reading pipeline and eSpeak NG. Obeyed, such text would pause
// for seconds, switch the voice or drop words; read as text, it does none.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"
#include "testing/audio_analysis.h"

namespace tarnwell {
namespace {

struct BookMarkupCase {
  const char* name;
  const char* paragraph;
  const char* spokenWord;  // eSpeak NG's phonemes for a word of the element itself
};

void PrintTo(const BookMarkupCase& c, std::ostream* os) {
  *os << c.name;
}

class BookMarkupAloudTest : public ::testing::TestWithParam<BookMarkupCase> {
 protected:
  BookMarkupAloudTest() {
    auto sink = std::make_unique<MemoryAudioSink>();
    sink_ = sink.get();
    engine_ = std::make_unique<EspeakEngine>(std::move(sink));
    engine_->SetPhonemeTracing(true);
  }

  // Reads the paragraph through the pipeline; all its audio and phonemes.
  void Read(const std::string& paragraph) {
    samples_.clear();
    phonemes_.clear();
    ReadViewText(paragraph + "\r\n", FullPronunciationTable(), [&](const Utterance& u) {
      engine_->Speak(u.markup, kSpeakIsXml);
      samples_.insert(samples_.end(), sink_->Samples().begin(), sink_->Samples().end());
      phonemes_ += engine_->LastPhonemes();
    });
  }

  MemoryAudioSink* sink_ = nullptr;
  std::unique_ptr<EspeakEngine> engine_;
  std::vector<std::int16_t> samples_;
  std::string phonemes_;
};

TEST_P(BookMarkupAloudTest, IsReadAsWordsInTheSameVoice) {
  Read("The rope was coiled on the deck.");
  const double plainPitch = test::MedianPitchHz(samples_, engine_->SampleRate());

  Read(GetParam().paragraph);
  EXPECT_LT(test::LongestInnerSilenceMs(samples_, engine_->SampleRate()), 1000);
  EXPECT_NE(phonemes_.find(GetParam().spokenWord), std::string::npos) << phonemes_;
  EXPECT_NE(phonemes_.find("r'oUp"), std::string::npos) << phonemes_;  // the words after it
  const double pitch = test::MedianPitchHz(samples_, engine_->SampleRate());
  EXPECT_NEAR(pitch, plainPitch, plainPitch * 0.2) << "the voice changed";
}

INSTANTIATE_TEST_SUITE_P(
    Elements, BookMarkupAloudTest,
    ::testing::Values(
        BookMarkupCase{"Silence", R"(Wait <silence msec="9000"/> for the rope.)", "s'aIl@ns"},
        BookMarkupCase{"Voice", R"(<VOICE REQUIRED="Name=Microsoft Mary">Take the rope.</VOICE>)",
                       "m'e@ri"},
        BookMarkupCase{"Emphasis", R"(The <emph>rope</emph> held.)", "Emf"},
        BookMarkupCase{"PartOfSpeech", R"(The <partofsp part="verb">rope</partofsp> held.)",
                       "p'A@"},
        BookMarkupCase{"SsmlBreak", R"(Wait <break time="3s"/> for the rope.)", "br'eIk"},
        BookMarkupCase{"Ampersand", "Salt & pepper & the rope.", "p'Ep3 _and"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
