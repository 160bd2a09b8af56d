// How long a book the listener opens takes to read, beside the reader's own
// novel: an EPUB of some 1.2 million characters in 100 chapters (Moby-Dick's
// length), made here, read into a document, and its plain text made as
// `tarnwell-pipeline --plain` makes it. Prints the median of several runs in
// processor time, which other work on a shared machine disturbs less than the
// clock on the wall.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"

namespace {

constexpr int kRuns = 7;
constexpr int kChapters = 100;
constexpr std::size_t kChapterCharacters = 12'000;

// Ordinary prose from a fixed seed: varied enough to compress as text does.
class ProseMaker {
 public:
  std::string Sentence() {
    static const char* const kWords[] = {
        "the",     "river",   "ran",    "past",  "a",       "town",    "of",      "clay",
        "and",     "timber",  "where",  "boys",  "watched", "boats",   "go",      "down",
        "to",      "sea",     "he",     "said",  "that",    "night",   "was",     "cold",
        "but",     "she",     "kept",   "lamp",  "burning", "by",      "window",  "while",
        "rain",    "fell",    "on",     "roof",  "ferry",   "captain", "laughed", "hides",
        "tanyard", "morning", "bright", "old",   "with",    "his",     "her",     "they",
        "wind",    "across",  "water",  "under", "bridge",  "every",   "day",     "long",
        "quiet",   "harbor",  "whale",  "ship",  "deck",    "sail",    "rope",    "mast"};
    std::uniform_int_distribution<int> length(5, 18);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::string sentence;
    const int words = length(random_);
    for (int i = 0; i < words; ++i) {
      std::string next = kWords[word(random_)];
      if (i == 0) next[0] = static_cast<char>(next[0] - 'a' + 'A');
      if (i > 0) sentence += random_() % 9 == 0 ? ", " : " ";
      sentence += random_() % 23 == 0 ? "<em>" + next + "</em>" : next;
    }
    return sentence + (random_() % 7 == 0 ? "?" : ".");
  }

  // A chapter of at least `characters` characters of text, in paragraphs.
  std::string Chapter(int number, std::size_t characters) {
    std::string body = "<h1 id=\"c\">Chapter " + std::to_string(number) + "</h1>\n";
    std::size_t length = 0;
    int paragraph = 0;
    while (length < characters) {
      if (++paragraph % 12 == 0) body += "<h2>Part " + std::to_string(paragraph / 12) + "</h2>\n";
      std::string text;
      const int sentences = 2 + static_cast<int>(random_() % 6);
      for (int i = 0; i < sentences; ++i) text += (i ? " " : "") + Sentence();
      length += text.size();
      body += "<p>" + text + "</p>\n";
    }
    return body;
  }

 private:
  std::mt19937 random_{1851};
};

tarnwell::test::EpubBook LongBook() {
  tarnwell::test::EpubBook book;
  book.title = "A Long Voyage";
  ProseMaker prose;
  for (int i = 1; i <= kChapters; ++i) {
    const std::string name = "text/chapter" + std::to_string(i) + ".xhtml";
    book.chapters.push_back(
        {name, tarnwell::test::XhtmlDocument("Chapter " + std::to_string(i),
                                             prose.Chapter(i, kChapterCharacters))});
    book.contents.push_back({"Chapter " + std::to_string(i), name + "#c", 1});
  }
  return book;
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double MedianSeconds(const std::function<void()>& work) {
  std::vector<double> seconds;
  for (int run = 0; run < kRuns; ++run) {
    const double start = ProcessorSeconds();
    work();
    seconds.push_back(ProcessorSeconds() - start);
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// Bytes the allocator has handed out and not had back.
std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void Report(const char* name, const std::string& bytes, std::size_t textLimit) {
  const std::size_t before = HeapInUse();
  const tarnwell::Book book = tarnwell::ReadBook(bytes, name, textLimit);
  const double kept = static_cast<double>(HeapInUse() - before) / 1e6;
  const std::string text = tarnwell::PlainText(book.document);
  const double read = MedianSeconds([&] { tarnwell::ReadBook(bytes, name, textLimit); });
  const double plain = MedianSeconds([&] { (void)tarnwell::PlainText(book.document); });
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  std::printf(
      "%-22s %9zu bytes  %8zu characters  %3zu contents  read %7.1f ms  plain text "
      "%6.1f ms  together %6.1f MB of text/s  document %5.1f MB\n",
      name, bytes.size(), text.size(), book.toc.size(), read * 1e3, plain * 1e3,
      megabytes / (read + plain), kept);
}

}  // namespace

int main() {
  const std::string epub = tarnwell::test::MakeEpub(LongBook());
  const std::string novel = tarnwell::test::ReadFile(TARNWELL_BOOK_FILE);
  std::printf("median of %d runs\n", kRuns);
  Report("EPUB, 100 chapters", epub, tarnwell::kListenerBookTextLimit);
  Report("the novel (RTF)", novel, tarnwell::kBookTextLimit);
  return 0;
}
