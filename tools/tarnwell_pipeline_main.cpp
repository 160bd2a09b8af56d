// tarnwell-pipeline: prints, one line per utterance, exactly the markup the
// reader would hand the speech engine for a text, in reading order.

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "platform/book_pronunciations.h"
#include "reading/code_page_1252.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "reading/view_text.h"
#include "speech/built_in_engine.h"
#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"
#include "speech/reading_pauses.h"
#include "speech/wav_file_sink.h"
#include "tools/cli/tool_main.h"
#include "tools/phoneme_line.h"
#include "tools/pipeline_engine.h"
#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

// The input as the reading sees it: the view's plain text, in code page 1252,
// and what the book says about saying its words.
struct InputBook {
  std::string view;
  BookPronunciations pronunciations;
};

// The input, read as the reader reads a book of its format (known by its
// content, whatever the file is called). The input named on the command line
// may also be a pipe handed over by path (`<(...)`); standard input is read
// whatever it is. A text's last line ends with a line break too, as every line
// of the book's source text does in the view. A lexicon of the book that is
// not one is named on standard error; the book is read all the same.
InputBook LoadInputBook(const PipelineOptions& options) {
  const std::string name = options.input.value_or("standard input");
  const Book book = options.input ? LoadBook(*options.input, BookFileKinds::kRegularFileOrPipe)
                                  : ReadBook(ReadBookFromStandardInput(), name);
  InputBook input{PlainText(book.document), BookPronunciations(book)};
  std::string& view = input.view;
  if (book.format == BookFormat::kPlainText && !view.empty() && !view.ends_with("\r\n")) {
    view += "\r\n";
  }
  for (const std::string& problem : input.pronunciations.Problems()) {
    std::cerr << "tarnwell-pipeline: " << name << ": " << problem << '\n';
  }
  return input;
}

void TraceUtterance(const Utterance& utterance, const PronunciationTable& table) {
  std::ostringstream line;
  line << "rows:";
  // Each row by its stable number: "#4" for the listing's row 4, "book 12"
  // for the book's twelfth row.
  for (std::size_t index : utterance.firedRows) {
    const RowNumber number = table[index].number;
    line << (number.bookRow ? " book " : " #") << number.number << " \""
         << Cp1252ToUtf8(table[index].guards[0]) << '"';
  }
  line << " chapter: " << utterance.chapter << '\n';
  std::cerr << line.str();
}

// The engine that --wav and --phonemes speak through, with the listener's
// rate and voice applied: the built-in engine whose voice --voice names.
class Speaker {
 public:
  explicit Speaker(const PipelineOptions& options) {
    std::unique_ptr<AudioSink> sink;
    if (options.wavPath) {
      auto file = std::make_unique<WavFileSink>(*options.wavPath);
      wav_ = file.get();  // the engine owns it; we still complete it
      sink = std::move(file);
    } else {
      sink = std::make_unique<MemoryAudioSink>();
    }
    if (options.phonemes) {
      // eSpeak NG's own trace, so its engine speaks whatever the reader's voice.
      if (options.voice && IsFliteVoice(*options.voice)) {
        throw UnknownVoiceError("--phonemes prints eSpeak NG's phonemes; \"" + *options.voice +
                                "\" is not an eSpeak NG voice");
      }
      auto espeak = std::make_unique<EspeakEngine>(std::move(sink));
      espeak_ = espeak.get();
      espeak_->SetPhonemeTracing(true);
      engine_ = std::move(espeak);
    } else {
      engine_ = std::make_unique<BuiltInEngine>(std::move(sink));
    }
    engine_->SetListenerChoices(ChoicesFromOptions(*engine_, options));
  }

  // Speaks one utterance after its pause (at the normal pace), with the
  // book's pronunciations of its words; returns eSpeak NG's phoneme trace
  // when tracing.
  const std::string& Speak(const std::string& markupCp1252, int pauseBeforeMs,
                           std::vector<WordPronunciation> words) {
    engine_->SetPauseBeforeNext(pauseBeforeMs);
    engine_->SetPronunciationsForNext(std::move(words));
    engine_->Speak(markupCp1252, kSpeakIsXml);
    static const std::string kNone;
    return espeak_ != nullptr ? espeak_->LastPhonemes() : kNone;
  }

  void Finish() {
    if (wav_ != nullptr) wav_->Close();
  }

 private:
  std::unique_ptr<SpeechEngine> engine_;
  EspeakEngine* espeak_ = nullptr;
  WavFileSink* wav_ = nullptr;
};

int ListVoices() {
  const BuiltInEngine engine(std::make_unique<MemoryAudioSink>());
  for (const VoiceOption& voice : engine.ListenerVoices()) {
    std::cout << voice.id << '\t' << voice.name << '\n';
  }
  return 0;
}

int Run(const PipelineOptions& options) {
  if (options.listVoices) return ListVoices();
  const InputBook input = LoadInputBook(options);
  const std::string& view = input.view;
  if (options.plain) {
    std::cout << Cp1252ToUtf8(view);
    return 0;
  }
  const PronunciationTable& table =
      options.listedOnly ? ListedPronunciationTable() : FullPronunciationTable();
  std::unique_ptr<Speaker> speaker;
  if (options.wavPath || options.phonemes) speaker = std::make_unique<Speaker>(options);
  std::unique_ptr<SpeechEngine> engine;
  try {
    engine = ConnectPipelineEngine(options);
  } catch (const SpeechError& error) {
    // No server, or no such module or voice on it: nothing to speak through.
    throw cli::UsageError(error.what());
  }
  ReadingPauses pauses;
  ReadViewText(view, table, [&](const Utterance& utterance) {
    std::cout << Cp1252ToUtf8(utterance.markup) << '\n';
    if (options.trace) {
      std::cout.flush();
      TraceUtterance(utterance, table);
    }
    const int pauseBeforeMs = pauses.Before(utterance.boundary, utterance.markup);
    const auto words = [&] { return input.pronunciations.ForPlace(view, utterance.place); };
    if (speaker) {
      const std::string& phonemes = speaker->Speak(utterance.markup, pauseBeforeMs, words());
      if (options.phonemes) std::cout << PhonemeLine(phonemes) << '\n';
    }
    if (engine) {
      std::cout.flush();
      engine->SetPauseBeforeNext(pauseBeforeMs);
      engine->SetPronunciationsForNext(words());
      engine->Speak(utterance.markup, kSpeakIsXml);
    }
  });
  std::cout.flush();
  if (speaker) speaker->Finish();
  return 0;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  return tarnwell::cli::RunTool(tarnwell::PipelineCommandLine, argc, argv, tarnwell::Run);
}
