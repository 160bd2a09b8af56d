/*
 * Declares tarnwell-pipeline's positional input and options, each writing into a PipelineOptions
 * through a captured reference. It then adds one cross-option check that runs after every argument
 * is read. ParsePipelineOptions hands this builder to the generic parser.
 */
#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

// What the options ask of the engines, checked once all are read.
std::string CheckEngineOptions(const PipelineOptions& options) {
  // Both --wav and --phonemes speak through the file-or-memory Speaker, so either gives --rate and
  // --voice something to act on.
  const bool intoFileOrMemory = options.wavPath || options.phonemes;
  if (options.engine != PipelineEngine::kNone && intoFileOrMemory) {
    return "--wav and --phonemes cannot be used with --engine";
  }
  // For example, --rate alone, with no engine, no WAV file and no phonemes, fails here because
  // nothing would speak at that rate.
  if (options.engine == PipelineEngine::kNone && !intoFileOrMemory &&
      (options.voice || options.ratePercent)) {
    return "--rate and --voice need --wav, --phonemes or --engine";
  }
  // An empty string means the options agree; any other text is the error reported.
  return {};
}

}  // namespace

cli::CommandLine PipelineCommandLine(PipelineOptions& into) {
  cli::CommandLine line(
      "tarnwell-pipeline",
      "Prints, one line per utterance (UTF-8), exactly the markup the reader would hand the "
      "speech engine for a book, in reading order from its start.");
  // INPUT is not required; when it is absent, `input` stays empty and the book is read from
  // standard input.
  line.Add(cli::Argument{"INPUT",
                         "the book: rich text, EPUB, HTML, or text with one paragraph per line, "
                         "told by its content (standard input when absent)",
                         false, [&into](const std::string& value) { into.input = value; }})
      .Add(cli::ListedOnly(into.listedOnly))
      .Add(cli::Flag("--trace",
                     "print the rows that fired and the chapter of each utterance on standard "
                     "error",
                     into.trace))
      .Add(
          cli::Flag("--plain", "print the view's plain text instead of the utterances", into.plain))
      .Add(cli::Text("--wav", "FILE", "a file name",
                     "also speak the utterances into FILE, a WAV file (16-bit PCM, mono)",
                     into.wavPath))
      .Add(cli::Flag("--phonemes",
                     "after each utterance, print a line of a tab and the phonemes eSpeak NG "
                     "spoke for it",
                     into.phonemes))
      .Add(cli::Option{"--engine", "espeak-ng|speech-dispatcher", "espeak-ng or speech-dispatcher",
                       "also speak each utterance as it is printed: through the built-in voice "
                       "on the sound device, or through the desktop's speech server; not with "
                       "--wav or --phonemes",
                       [&into](const std::string& value) {
                         // Any other spelling returns false, which rejects the value and leaves
                         // `engine` as it was.
                         if (value == "espeak-ng") {
                           into.engine = PipelineEngine::kEspeakNg;
                         } else if (value == "speech-dispatcher") {
                           into.engine = PipelineEngine::kSpeechDispatcher;
                         } else {
                           return false;
                         }
                         return true;
                       }})
      .Add(cli::Rate("speak at X times the voice's normal rate (with --wav, --phonemes or "
                     "--engine)",
                     into.ratePercent))
      .Add(cli::Text("--voice", "NAME|MODULE[/VOICE]", "a voice name",
                     "speak in the voice of this id or readable name, as --voices lists them; "
                     "with --engine speech-dispatcher, a module of the speech server and one of "
                     "its voices",
                     into.voice))
      .Add(cli::FlagAlone("--voices",
                          "list the voices --voice takes, an id, a tab and the name on each line, "
                          "and do nothing else",
                          into.listVoices))
      .Check([&into] { return CheckEngineOptions(into); });
  // The returned line still refers to `into` through every lambda and the check.
  return line;
}

ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments) {
  // The builder itself is passed, uncalled, to a parser templated on the options type the builder
  // fills.
  return cli::ParseOptions<PipelineOptions>(PipelineCommandLine, arguments);
}

}  // namespace tarnwell
