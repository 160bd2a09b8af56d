// tarnwell-pipeline: prints, one line per utterance, exactly the markup the
// reader would hand the speech engine for a text, in reading order.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "code_page_1252.h"
#include "pipeline_engine.h"
#include "pipeline_options.h"
#include "pronunciation_table.h"
#include "rich_text.h"
#include "speak_to_wav.h"
#include "view_reading.h"
#include "view_text.h"

namespace tarnwell {
namespace {

struct InputError {
  std::string message;
};

std::string ReadAll(std::istream& in) {
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadInputBytes(const std::optional<std::string>& path) {
  if (!path) return ReadAll(std::cin);
  std::ifstream file(*path, std::ios::binary);
  if (!file) throw InputError{"cannot open " + *path};
  std::string bytes = ReadAll(file);
  if (file.bad()) throw InputError{"cannot read " + *path};
  return bytes;
}

// The view's plain text for the input, in code page 1252: an RTF file through
// the reader's own book loader, anything else as UTF-8 lines.
std::string LoadViewText(const PipelineOptions& options) {
  if (options.input && options.input->ends_with(".rtf")) {
    return PlainText(LoadBookFile(*options.input));
  }
  const std::string bytes = ReadInputBytes(options.input);
  auto view = ViewTextFromUtf8Lines(bytes);
  if (!view) throw InputError{"input is not valid UTF-8"};
  return *view;
}

void TraceUtterance(const Utterance& utterance, const PronunciationTable& table) {
  std::ostringstream line;
  line << "rows:";
  for (std::size_t index : utterance.firedRows) {
    line << " #" << index << " \"" << Cp1252ToUtf8(table[index].guards[0]) << '"';
  }
  line << " chapter: " << utterance.chapter << '\n';
  std::cerr << line.str();
}

int Run(const PipelineOptions& options) {
  const std::string view = LoadViewText(options);
  if (options.plain) {
    std::cout << Cp1252ToUtf8(view);
    return 0;
  }
  const PronunciationTable& table =
      options.listedOnly ? ListedPronunciationTable() : FullPronunciationTable();
  std::unique_ptr<SpeechEngine> speaker;
  try {
    speaker = ConnectPipelineEngine(options);
  } catch (const SpeechError& error) {
    std::cerr << "tarnwell-pipeline: " << error.what() << '\n';
    return 2;
  }
  std::vector<std::string> spoken;
  ReadViewText(view, table, [&](const Utterance& utterance) {
    std::cout << Cp1252ToUtf8(utterance.markup) << '\n';
    if (options.trace) {
      std::cout.flush();
      TraceUtterance(utterance, table);
    }
    if (options.wavPath) spoken.push_back(utterance.markup);
    if (speaker) {
      std::cout.flush();
      speaker->Speak(utterance.markup, kSpeakIsXml);
    }
  });
  std::cout.flush();
  if (options.wavPath) SpeakUtterancesToWav(spoken, *options.wavPath);
  return 0;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const auto parsed = ParsePipelineOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "tarnwell-pipeline: " << parsed.error << '\n' << kPipelineUsage << '\n';
    return 2;
  }
  try {
    return Run(*parsed.options);
  } catch (const InputError& error) {
    std::cerr << "tarnwell-pipeline: " << error.message << '\n';
  } catch (const std::exception& error) {
    std::cerr << "tarnwell-pipeline: " << error.what() << '\n';
  }
  return 1;
}
