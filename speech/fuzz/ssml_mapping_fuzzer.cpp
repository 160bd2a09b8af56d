// Feeds arbitrary bytes to the markup mapping and checks that what reaches
// eSpeak NG can only be the markup we emit ourselves, and that the pieces for
// a speech server put their edge pauses where the reader's pauses expect them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "speech/reading_pauses.h"
#include "speech/ssml_mapping.h"

namespace {

// Advances past `tag` at `pos` when it is there.
bool Consume(std::string_view text, std::size_t& pos, std::string_view tag) {
  if (text.substr(pos, tag.size()) != tag) return false;
  pos += tag.size();
  return true;
}

bool ConsumeBreak(std::string_view text, std::size_t& pos) {
  if (!Consume(text, pos, "<break time=\"")) return false;
  const std::size_t digits = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  return pos > digits && pos - digits <= 5 && Consume(text, pos, "ms\"/>");
}

// A phoneme block must have a blank or a tag before it and a blank after it
// (or end the text): eSpeak NG drops a block after a quote and reads a tag
// right after one as words.
bool ConsumePhonemes(std::string_view text, std::size_t& pos) {
  if (pos > 0 && text[pos - 1] != ' ' && text[pos - 1] != '>') return false;
  if (!Consume(text, pos, "[[")) return false;
  const std::size_t end = text.find("]]", pos);
  if (end == std::string_view::npos) return false;
  for (std::size_t i = pos; i < end; ++i) {
    const char c = text[i];
    if (c == '<' || c == '[' || c == ' ' || c == '&') return false;
  }
  pos = end + 2;
  return pos == text.size() || text[pos] == ' ';
}

// Every "<" must open one of our tags, the prosody that stands for emphasis
// must nest, and "[[" must be one of our phoneme blocks.
bool OnlyOurMarkup(std::string_view ssml) {
  int prosodyDepth = 0;
  std::size_t pos = 0;
  while (pos < ssml.size()) {
    if (ssml[pos] == '<') {
      if (Consume(ssml, pos, R"(<prosody pitch="+45%" volume="+30%" rate="-10%">)")) {
        ++prosodyDepth;
      } else if (Consume(ssml, pos, "</prosody>")) {
        if (--prosodyDepth < 0) return false;
      } else if (!ConsumeBreak(ssml, pos)) {
        return false;
      }
    } else if (ssml.substr(pos, 2) == "[[") {
      if (!ConsumePhonemes(ssml, pos)) return false;
    } else if (ssml[pos] == '>' || ssml[pos] == '\0') {
      return false;
    } else {
      ++pos;
    }
  }
  return prosodyDepth == 0;
}

// The silence a speech server's pieces keep before the first words and after
// the last is exactly the silence the reader merges into its pauses: the
// engine drops the one and the reader keeps the other, so neither is heard
// twice or lost.
bool EdgePausesAgree(std::string_view markup) {
  const std::vector<tarnwell::SpeechPiece> pieces = tarnwell::MapMarkupToSpeechPieces(markup);
  const tarnwell::EdgeSilences edges = tarnwell::EdgeSilencesOf(markup);
  const bool leadingPiece = !pieces.empty() && pieces.front().ssml.empty();
  if ((leadingPiece ? pieces.front().pauseAfterMs : 0) != edges.leadingMs) return false;
  const bool words = pieces.size() > (leadingPiece ? 1u : 0u);
  return (words ? pieces.back().pauseAfterMs : 0) == edges.trailingMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const tarnwell::MappedUtterance mapped = tarnwell::MapMarkupToSsml(input);
  if (!OnlyOurMarkup(mapped.ssml)) std::abort();
  if (!OnlyOurMarkup(tarnwell::EscapeBookText(input))) std::abort();
  if (!EdgePausesAgree(input)) std::abort();
  return 0;
}
