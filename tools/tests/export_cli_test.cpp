// tarnwell-export run for real on a short book of three chapters: the audio
// book decoded and inspected with Debian's opus-tools, and the ways an export
// can fail, each of which must leave nothing under a final name.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress_line.h"
#include "testing/audio_files.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"
#include "testing/program_run.h"
#include "testing/scoped_environment.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"
#include "tools/book_rtf.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using test::FolderContents;
using ExportProcess = test::RunningProgram;
using ExportProcessOptions = test::ProgramOptions;

constexpr char kBookFile[] = "The Voyage of Jasper Tarnwell.opus";
// The export's hidden setting: how long a worker may be silent, in seconds.
constexpr char kWorkerSilenceVariable[] = "TARNWELL_EXPORT_WORKER_SILENCE";
const std::vector<std::string> kSplitFiles = {"00 Preface.opus", "01 Chapter I.opus",
                                              "02 Chapter II.opus", "03 Chapter III.opus",
                                              "The Voyage of Jasper Tarnwell.m3u"};

// The ways the tests start the export.
ExportProcessOptions AsNobody() {
  ExportProcessOptions options;
  options.asOrdinaryUser = true;
  return options;
}
ExportProcessOptions InAGroupOfItsOwn() {
  ExportProcessOptions options;
  options.ownProcessGroup = true;
  return options;
}
ExportProcessOptions WithFileSizeLimit(rlim_t bytes) {
  ExportProcessOptions options;
  options.fileSizeLimit = bytes;
  return options;
}
ExportProcessOptions OnATerminal() {
  ExportProcessOptions options;
  options.errorsOnTerminal = true;
  return options;
}
ExportProcessOptions InFolder(const fs::path& folder) {
  ExportProcessOptions options;
  options.workingDirectory = folder;
  return options;
}

// A fresh folder that everyone may read: some exports run as "nobody".
class TempFolder : public test::TestFolder {
 public:
  TempFolder() : TestFolder("export", test::FolderAccess::kEveryoneReads) {}
};

// The export's command line.
std::vector<std::string> ExportCommand(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TARNWELL_EXPORT_EXE);
  return arguments;
}

// Runs tarnwell-export to its end.
test::ProgramResult RunExport(const std::vector<std::string>& arguments,
                              ExportProcessOptions options = {}) {
  return test::RunProgram(ExportCommand(arguments), std::move(options));
}

// The short book as the reader's book file, built once per test process.
const fs::path& ShortBook() {
  static const TempFolder folder;
  static const fs::path book = [] {
    const auto built = BuildBookRtf(TARNWELL_SHORT_BOOK_SOURCE);
    EXPECT_TRUE(built.rtf.has_value()) << built.error;
    const fs::path path = folder / "book.rtf";
    test::WriteFile(path, built.rtf.value_or(""));
    return path;
  }();
  return book;
}

// An export of the short book into a folder of its own, made once per test
// process and shared by the tests that look at it.
struct Exported {
  TempFolder folder;
  test::ProgramResult result;
};

const Exported& ExportOnce(const std::string& key, std::vector<std::string> arguments) {
  static std::map<std::string, std::unique_ptr<Exported>> made;
  auto& entry = made[key];
  if (!entry) {
    entry = std::make_unique<Exported>();
    arguments.insert(arguments.end(), {"-o", entry->folder.path().string(), ShortBook().string()});
    entry->result = RunExport(arguments);
    EXPECT_EQ(entry->result.exitCode, 0) << entry->result.errors;
  }
  return *entry;
}

const Exported& OneFile(int jobs) {
  return ExportOnce("jobs" + std::to_string(jobs), {"--progress", "--jobs", std::to_string(jobs)});
}

const Exported& Split() {
  return ExportOnce("split", {"--split", "--jobs", "2"});
}

// "HH:MM:SS.mmm" in seconds.
double MarkSeconds(const std::string& time) {
  int hours = 0, minutes = 0, seconds = 0, ms = 0;
  EXPECT_EQ(std::sscanf(time.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &ms), 4) << time;
  return hours * 3600.0 + minutes * 60.0 + seconds + ms / 1000.0;
}

class ExportedAudioBook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveOpusTools()) GTEST_SKIP() << "opus-tools is not installed";
  }
};

TEST_F(ExportedAudioBook, DecodesAndCarriesTheBooksTagsAndChapters) {
  const Exported& exported = OneFile(2);
  EXPECT_EQ(FolderContents(exported.folder.path()), std::vector<std::string>{kBookFile});
  const auto info = test::InspectOpus(exported.folder / kBookFile);
  EXPECT_TRUE(info.valid) << info.report;
  const std::map<std::string, std::string> expected = {{"TITLE", "The Voyage of Jasper Tarnwell"},
                                                       {"ARTIST", "Amos Pellinger"},
                                                       {"ALBUM", "The Voyage of Jasper Tarnwell"},
                                                       {"GENRE", "Audiobook"},
                                                       {"CHAPTER000", "00:00:00.000"},
                                                       {"CHAPTER000NAME", "Preface"},
                                                       {"CHAPTER001NAME", "Chapter I"},
                                                       {"CHAPTER002NAME", "Chapter II"},
                                                       {"CHAPTER003NAME", "Chapter III"}};
  for (const auto& [tag, value] : expected) EXPECT_EQ(CommentValue(info, tag), value) << tag;
  EXPECT_EQ(CommentValue(info, "CHAPTER004"), "");
  const auto samples = test::DecodeOpus(exported.folder / kBookFile);
  EXPECT_GT(samples.size(), 48000u * 30) << "half a minute of speech at least";
}

// Any book is tagged as itself: its title and author from its own
// description, else its file name, and its chapters after their headings.
// The audio book is named after the title when -o names a folder.
struct TagsCase {
  const char* name;
  const char* bookFile;
  std::string book;
  const char* audioBook;                                  // the file written
  std::vector<std::pair<std::string, std::string>> tags;  // "" for a tag that must be absent
};
void PrintTo(const TagsCase& c, std::ostream* os) {
  *os << c.name;
}

// A short EPUB with headings its contents do not name as they stand.
std::string LanternKeeperEpub() {
  test::EpubBook book;
  book.chapters = {
      {"text/one.xhtml", test::XhtmlDocument("One",
                                             "<h1>The First Part</h1><p>The keeper woke.</p>"
                                             "<h2 id=\"lamp\">A Lamp</h2><p>It was lit.</p>")},
      {"text/two.xhtml",
       test::XhtmlDocument("Two", "<h1>The Second Part</h1><p>The sea rose.</p>")},
  };
  book.contents = {{"Part One", "text/one.xhtml"},
                   {"The Lamp", "text/one.xhtml#lamp", 2},
                   {"Part Two", "text/two.xhtml"}};
  return test::MakeEpub(book);
}

class ExportedTags : public ExportedAudioBook, public ::testing::WithParamInterface<TagsCase> {};

TEST_P(ExportedTags, AreTheBooksOwn) {
  const TagsCase& c = GetParam();
  const TempFolder folder;
  fs::create_directory(folder / "out");
  test::WriteFile(folder / c.bookFile, c.book);
  const auto result = RunExport({"-o", (folder / "out").string(), (folder / c.bookFile).string()});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(FolderContents(folder / "out"), std::vector<std::string>{c.audioBook});
  const auto info = test::InspectOpus(folder / "out" / c.audioBook);
  EXPECT_TRUE(info.valid) << info.report;
  for (const auto& [tag, value] : c.tags) EXPECT_EQ(CommentValue(info, tag), value) << tag;
}

INSTANTIATE_TEST_SUITE_P(
    Books, ExportedTags,
    ::testing::Values(
        TagsCase{"RichTextWithItsDescription",
                 "ferry.rtf",
                 "{\\rtf1{\\info{\\title The Ferry}{\\author Ann Reed}}CHAPTER I\\par\\par It "
                 "came.\\par\\par CHAPTER II\\par\\par It went.\\par}",
                 "The Ferry.opus",
                 {{"TITLE", "The Ferry"},
                  {"ARTIST", "Ann Reed"},
                  {"ALBUM", "The Ferry"},
                  {"CHAPTER000NAME", "Chapter I"},
                  {"CHAPTER001NAME", "Chapter II"},
                  {"CHAPTER002NAME", ""}}},
        TagsCase{"PlainTextWithoutHeadings",
                 "river notes.txt",
                 "It was cold.\nThe river ran.\n",
                 "river notes.opus",
                 {{"TITLE", "river notes"},
                  {"ARTIST", ""},
                  {"ALBUM", "river notes"},
                  {"CHAPTER000NAME", "river notes"},
                  {"CHAPTER001NAME", ""}}},
        TagsCase{"PlainTextWithHeadings",
                 "tale.txt",
                 "A River Tale\n\nP R E F A C E\n\nWhy.\n\nCHAPTER I. THE FERRY\n\nIt came.\n",
                 "tale.opus",
                 {{"TITLE", "tale"},
                  {"CHAPTER000NAME", "Preface"},
                  {"CHAPTER001NAME", "Chapter I. The Ferry"}}},
        // An EPUB by its package's title and author and its own contents,
        // nested entries too, whatever its file is called.
        TagsCase{"EpubByItsPackageAndContents",
                 "download.bin",
                 LanternKeeperEpub(),
                 "The Lantern Keeper.opus",
                 {{"TITLE", "The Lantern Keeper"},
                  {"ARTIST", "Ada Quill"},
                  {"ALBUM", "The Lantern Keeper"},
                  {"CHAPTER000NAME", "Part One"},
                  {"CHAPTER001NAME", "The Lamp"},
                  {"CHAPTER002NAME", "Part Two"},
                  {"CHAPTER003NAME", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines a program reads: every one parses, the percentage only rises, and// The lines a program
// reads: every one parses, the percentage only rises, and the last names the file, whole, once it
// stands under its final name.
TEST_F(ExportedAudioBook, ProgressLinesAreReadableByAProgram) {
  const Exported& exported = OneFile(2);
  std::vector<ProgressLine> lines;
  std::istringstream output(exported.result.output);
  for (std::string text; std::getline(output, text);) {
    const auto line = ParseProgressLine(text);
    ASSERT_TRUE(line.has_value()) << "not a progress line: " << text;
    lines.push_back(*line);
  }
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_GE(lines[i].percent, lines[i - 1].percent);
    EXPECT_EQ(lines[i].chapterCount, 4);
  }
  EXPECT_EQ(lines[lines.size() - 2].percent, 100.0);
  EXPECT_EQ(lines.back().kind, ProgressLine::Kind::kWritten);
  EXPECT_EQ(lines.back().text, (exported.folder / kBookFile).string());
  EXPECT_TRUE(exported.result.errors.empty()) << exported.result.errors;
}

TEST_F(ExportedAudioBook, ChapterMarksStandWhereTheSplitFilesBeforeThemEnd) {
  const Exported& whole = OneFile(2);
  const Exported& split = Split();
  ASSERT_EQ(FolderContents(split.folder.path()), kSplitFiles);

  const auto info = test::InspectOpus(whole.folder / kBookFile);
  double splitSeconds = 0;
  std::size_t splitSamples = 0;
  for (std::size_t i = 0; i + 1 < kSplitFiles.size(); ++i) {
    SCOPED_TRACE(kSplitFiles[i]);
    char tag[32];
    std::snprintf(tag, sizeof tag, "CHAPTER%03zu", i);
    EXPECT_NEAR(MarkSeconds(CommentValue(info, tag)), splitSeconds, 0.020);

    const auto chapter = test::InspectOpus(split.folder / kSplitFiles[i]);
    EXPECT_TRUE(chapter.valid) << chapter.report;
    EXPECT_EQ(CommentValue(chapter, "TRACKNUMBER"), std::to_string(i + 1));
    EXPECT_EQ(CommentValue(chapter, "TITLE") + ".opus", kSplitFiles[i].substr(3));
    const std::size_t samples = test::DecodeOpus(split.folder / kSplitFiles[i]).size();
    splitSamples += samples;
    splitSeconds += static_cast<double>(samples) / 48000;
  }
  // The one file is the chapters one after another, not a sample more.
  EXPECT_EQ(test::DecodeOpus(whole.folder / kBookFile).size(), splitSamples);

  const std::string playlist = test::ReadFile(split.folder / kSplitFiles.back());
  EXPECT_TRUE(playlist.starts_with("#EXTM3U\n")) << playlist;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < kSplitFiles.size(); ++i) {
    at = playlist.find("\n" + kSplitFiles[i] + "\n", at);
    EXPECT_NE(at, std::string::npos) << kSplitFiles[i] << " missing or out of order";
  }
}

// Chapters meet in the silence after the last sentence and before the
// heading: no click where one encoder's stream gives way to the next.
TEST_F(ExportedAudioBook, ChaptersMeetInSilence) {
  const Exported& exported = OneFile(2);
  const auto info = test::InspectOpus(exported.folder / kBookFile);
  const auto samples = test::DecodeOpus(exported.folder / kBookFile);
  for (int i = 1; i <= 3; ++i) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "CHAPTER%03d", i);
    const auto at =
        static_cast<std::size_t>(std::lround(MarkSeconds(CommentValue(info, tag)) * 48000));
    ASSERT_LT(at + 480, samples.size());
    int loudest = 0;
    for (std::size_t j = at - 480; j < at + 480; ++j)
      loudest = std::max(loudest, std::abs(samples[j]));
    EXPECT_LT(loudest, 327) << tag << ": 1 % of full scale within 10 ms of the join";
  }
}

TEST_F(ExportedAudioBook, OneOrTwoWorkersGiveTheSameAudio) {
  const auto one = test::DecodeOpus(OneFile(1).folder / kBookFile);
  const auto two = test::DecodeOpus(OneFile(2).folder / kBookFile);
  ASSERT_FALSE(one.empty());
  EXPECT_TRUE(one == two) << one.size() << " samples against " << two.size();
}

// The export speaks what a reading from the start speaks, to the closing
// words: as long as the reader's pipeline speaking the same book into a WAV.
TEST_F(ExportedAudioBook, LastsAsLongAsTheSameTextSpokenIntoAWav) {
  const TempFolder folder;
  const auto run = test::RunProgram(
      {TARNWELL_PIPELINE_EXE, "--wav", (folder / "book.wav").string(), ShortBook().string()},
      {.errorsWithOutput = true});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto wav = test::ReadWav(folder / "book.wav");
  const double wavSeconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
  const double bookSeconds =
      static_cast<double>(test::DecodeOpus(OneFile(2).folder / kBookFile).size()) / 48000;
  EXPECT_NEAR(bookSeconds, wavSeconds, wavSeconds * 0.01);
}

// The listener's speed and voice reach every worker: the export lasts as long
// as the pipeline speaking the book into a WAV with the same choices, and
// differs from the default export.
TEST_F(ExportedAudioBook, SpeaksWithTheListenersRateAndVoice) {
  const std::vector<std::string> choices = {"--rate", "2", "--voice", "en+f3"};
  const Exported& fast = ExportOnce("fast", {"--jobs", "2", "--rate", "2", "--voice", "en+f3"});
  const TempFolder folder;
  std::vector<std::string> pipeline = {TARNWELL_PIPELINE_EXE, "--wav",
                                       (folder / "book.wav").string()};
  pipeline.insert(pipeline.end(), choices.begin(), choices.end());
  pipeline.push_back(ShortBook().string());
  const auto run = test::RunProgram(pipeline, {.errorsWithOutput = true});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto wav = test::ReadWav(folder / "book.wav");
  const double wavSeconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
  const double fastSeconds =
      static_cast<double>(test::DecodeOpus(fast.folder / kBookFile).size()) / 48000;
  const double normalSeconds =
      static_cast<double>(test::DecodeOpus(OneFile(2).folder / kBookFile).size()) / 48000;
  EXPECT_NEAR(fastSeconds, wavSeconds, wavSeconds * 0.01);
  EXPECT_LT(fastSeconds, normalSeconds * 0.6);
}

// A listener who never chose a voice hears the reader's own, Flite's rms, from
// every worker.
TEST_F(ExportedAudioBook, SpeaksInTheReadersOwnVoiceByDefault) {
  const Exported& rms = ExportOnce("rms", {"--jobs", "2", "--voice", "flite:rms"});
  const auto own = test::DecodeOpus(OneFile(2).folder / kBookFile);
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(own == test::DecodeOpus(rms.folder / kBookFile)) << "not rms's voice";
}

// A voice the engine lacks is a wrong command line: refused before any work,
// so not even the folder of a split is made.
TEST(ExportCli, AnUnknownVoiceIsRefusedBeforeAnyWork) {
  const TempFolder folder;
  const auto result = RunExport(
      {"--split", "--voice", "Nobody", "-o", (folder / "chapters").string(), ShortBook().string()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.errors,
            "tarnwell-export: unknown voice \"Nobody\" (tarnwell-export --voices lists them)\n");
  EXPECT_TRUE(FolderContents(folder.path()).empty());
}

// --voices lists what --voice takes, by id and readable name, and nothing else
// happens: no book is read, no file written.
TEST(ExportCli, VoicesListsWhatVoiceTakes) {
  const TempFolder folder;
  const auto list = RunExport({"--voices"}, InFolder(folder.path()));
  ASSERT_EQ(list.exitCode, 0) << list.errors;
  EXPECT_NE(list.output.find("en-us\tEnglish (America), male\n"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("en+f3\tEnglish (Great Britain), female 3\n"), std::string::npos);
  EXPECT_NE(list.output.find("flite:rms\tFlite, rms (American English, male)\n"),
            std::string::npos);
  EXPECT_TRUE(FolderContents(folder.path()).empty());
}

// Failures. Each row prepares the folder, runs the export and may act while it
// runs; afterwards the folder holds exactly what it held before.
struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // before "-o <folder>/out.opus BOOK"
  ExportProcessOptions options;
  std::function<void(const TempFolder&)> prepare;
  std::function<void(ExportProcess&)> during;
  int exitCode;
  std::string message;
  // How long the export lets a worker be silent (its hidden setting), when
  // the row needs it short.
  const char* workerSilenceSeconds = nullptr;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// Reads progress lines until `act` finds something to act on.
void OnceRunning(ExportProcess& process, const std::function<bool()>& act) {
  while (process.ReadLine()) {
    if (act()) return;
  }
  ADD_FAILURE() << "the export ended before the test could act";
}

void KillAWorker(ExportProcess& process) {
  OnceRunning(process, [&] {
    const auto workers = process.Children();
    if (workers.empty()) return false;
    ::kill(workers.front(), SIGKILL);
    return true;
  });
}

// A worker that hangs: stopped, it neither sends nor ends.
void StopAWorker(ExportProcess& process) {
  OnceRunning(process, [&] {
    const auto workers = process.Children();
    if (workers.empty()) return false;
    ::kill(workers.front(), SIGSTOP);
    return true;
  });
}

void CtrlC(ExportProcess& process) {
  OnceRunning(process, [&] {
    ::kill(-process.pid(), SIGINT);  // the whole group, as a terminal does
    return true;
  });
}

void Terminate(ExportProcess& process) {
  OnceRunning(process, [&] {
    ::kill(process.pid(), SIGTERM);
    return true;
  });
}

// Every file and folder under `folder`, as paths relative to it, and the
// bytes of each file.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    tree[name] = entry.is_regular_file() ? test::ReadFile(entry.path()) : "(folder)";
  }
  return tree;
}

class ExportFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportFailure, LeavesNothingUnderAFinalName) {
  const FailureCase& c = GetParam();
  std::optional<test::ScopedEnvironment> silence;
  if (c.workerSilenceSeconds) silence.emplace(kWorkerSilenceVariable, c.workerSilenceSeconds);
  const TempFolder folder;
  if (c.prepare) c.prepare(folder);
  const auto before = Tree(folder.path());

  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), {"-o", (folder / "out.opus").string(), ShortBook().string()});
  ExportProcess process(ExportCommand(arguments), c.options);
  if (c.during) c.during(process);
  EXPECT_EQ(process.Wait(), c.exitCode) << process.errors();
  EXPECT_NE(process.errors().find(c.message), std::string::npos) << process.errors();
  EXPECT_TRUE(process.Children().empty()) << "a worker outlived the export";

  EXPECT_EQ(Tree(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportFailure,
    ::testing::Values(
        FailureCase{"UnwritableFolder", {}, AsNobody(), nullptr, nullptr, 1, "cannot write in "},
        FailureCase{"ExistingFile",
                    {},
                    {},
                    [](const TempFolder& folder) {
                      std::ofstream(folder / "out.opus") << "an earlier audio book";
                    },
                    nullptr,
                    1,
                    "out.opus exists; add --force to replace it"},
        FailureCase{"ExistingChapterFileOfASplit",
                    {"--split"},
                    {},
                    [](const TempFolder& folder) {
                      fs::create_directory(folder / "out.opus");
                      std::ofstream(folder / "out.opus" / "02 Chapter II.opus") << "older";
                    },
                    nullptr,
                    1,
                    "02 Chapter II.opus exists"},
        FailureCase{"WorkerKilledMidChapter",
                    {"--progress", "--jobs", "1"},
                    {},
                    nullptr,
                    KillAWorker,
                    1,
                    "was killed by signal 9"},
        FailureCase{"WorkerStoppedMidChapter",
                    {"--progress", "--jobs", "1"},
                    {},
                    nullptr,
                    StopAWorker,
                    1,
                    " sent nothing for 2 seconds and was ended",
                    "2"},
        FailureCase{"CtrlCOnTheTerminal",
                    {"--progress", "--jobs", "2"},
                    InAGroupOfItsOwn(),
                    nullptr,
                    CtrlC,
                    128 + SIGINT,
                    "interrupted by SIGINT; no audio book was written"},
        FailureCase{"TerminatedAsTheWindowsCancelDoes",
                    {"--progress"},
                    {},
                    nullptr,
                    Terminate,
                    128 + SIGTERM,
                    "interrupted by SIGTERM"},
        FailureCase{"FileSizeLimitReachedMidWrite",
                    {"--jobs", "2"},
                    WithFileSizeLimit(100000),
                    nullptr,
                    nullptr,
                    1,
                    "cannot write "}),
    [](const auto& info) { return std::string(info.param.name); });

// A real full disk: a small file system of the test's own, in a mount
// namespace of its own, so that nothing outside sees it. Each row writes into
// it and must leave it as it found it: a folder the export made is gone
// again, a folder that was there stays.
struct FullDiskCase {
  const char* name;
  const char* before;                  // shell commands in the file system, before the export
  std::vector<std::string> arguments;  // "FS" at the start stands for its folder
  const char* left;                    // what `ls -A` shows afterwards
};
void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.name;
}

class ExportOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(ExportOnAFullDisk, FailsClearlyAndLeavesTheFileSystemAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  ASSERT_TRUE(test::ProgramExists("unshare")) << "util-linux is part of every Debian system";
  const FullDiskCase& c = GetParam();
  const TempFolder folder;
  const std::string fs = "'" + folder.path().string() + "'";
  std::string command = "'" + std::string(TARNWELL_EXPORT_EXE) + "'";
  for (std::string argument : c.arguments) {
    if (argument.starts_with("FS")) argument.replace(0, 2, folder.path().string());
    command += " '" + argument + "'";
  }
  const std::string script = "mount -t tmpfs -o size=96k tarnwell-full " + fs + " || exit 90; cd " +
                             fs + " && " + c.before + "; " + command + " '" + ShortBook().string() +
                             "'; echo \"exit=$?\"; ls -A " + fs;
  const auto run =
      test::RunProgram({"unshare", "--mount", "--propagation", "private", "sh", "-c", script},
                       {.errorsWithOutput = true});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("tarnwell-export: cannot write "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with(std::string("exit=1\n") + c.left))
      << "the file system was not left as it was:\n"
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportOnAFullDisk,
    ::testing::Values(FullDiskCase{"OneFile", "true", {"-o", "FS/out.opus"}, ""},
                      FullDiskCase{
                          "SplitIntoAFolderItMade", "true", {"--split", "-o", "FS/chapters"}, ""},
                      FullDiskCase{"SplitIntoAFolderThatWasThere",
                                   "mkdir chapters",
                                   {"--split", "-o", "FS/chapters"},
                                   "chapters\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportCli, ForceReplacesAnExistingFile) {
  if (!test::HaveOpusTools()) GTEST_SKIP() << "opus-tools is not installed";
  const TempFolder folder;
  std::ofstream(folder / "out.opus") << "an earlier audio book";
  const auto result =
      RunExport({"--force", "-o", (folder / "out.opus").string(), ShortBook().string()});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(FolderContents(folder.path()), std::vector<std::string>{"out.opus"});
  EXPECT_TRUE(test::InspectOpus(folder / "out.opus").valid);
}

// Without BOOK and -o: the reader's own book from the current folder, and the
// audio book beside it under the book's title.
TEST(ExportCli, TakesTheReadersBookFromTheCurrentFolderByDefault) {
  const TempFolder folder;
  fs::copy_file(ShortBook(), folder / "The Voyage of Jasper Tarnwell.rtf");
  const auto result = RunExport({}, InFolder(folder.path()));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(FolderContents(folder.path()),
            (std::vector<std::string>{"The Voyage of Jasper Tarnwell.opus",
                                      "The Voyage of Jasper Tarnwell.rtf"}));
}

struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;
  ExportProcessOptions options;
  int exitCode;
  std::string output;               // standard output, exactly
  std::vector<std::string> errors;  // each found in standard error; none: it stays empty
};
void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class ExportOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ExportOutput, SaysWhatItShouldAndNoMore) {
  const OutputCase& c = GetParam();
  const TempFolder folder;
  std::vector<std::string> arguments = c.arguments;
  for (std::string& argument : arguments) {
    if (argument == "OUT") argument = (folder / "out.opus").string();
    if (argument == "BOOK") argument = ShortBook().string();
  }
  const auto result = RunExport(arguments, c.options);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  EXPECT_EQ(result.output, c.output);
  if (c.errors.empty()) {
    EXPECT_EQ(result.errors, "");
  }
  for (const std::string& text : c.errors) {
    EXPECT_NE(result.errors.find(text), std::string::npos) << text << " not in\n" << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportOutput,
    ::testing::Values(OutputCase{"NotATerminalOnlyErrors", {"-o", "OUT", "BOOK"}, {}, 0, "", {}},
                      OutputCase{"OnATerminalABarWithChapterAndTimes",
                                 {"-o", "OUT", "BOOK"},
                                 OnATerminal(),
                                 0,
                                 "",
                                 {"]  100%  Chapter III  ", " elapsed  0:00 left", "\nWrote "}},
                      OutputCase{"BarEndsWithWhatWasWritten",
                                 {"-o", "OUT", "BOOK"},
                                 OnATerminal(),
                                 0,
                                 "",
                                 {"/out.opus: ", " of speech, 0.", " MB\r\n"}},
                      OutputCase{"BadOptionGivesTheUsage",
                                 {"--bitrate", "100", "BOOK"},
                                 {},
                                 2,
                                 "",
                                 {"--bitrate needs kilobits per second from 12 to 64\nusage: "}},
                      OutputCase{"MissingBookIsNamed",
                                 {"-o", "OUT", "no such book.rtf"},
                                 {},
                                 1,
                                 "",
                                 {"tarnwell-export: Cannot open file no such book.rtf: No such "
                                  "file or directory\n"}},
                      OutputCase{"UnknownVoiceIsAWrongCommandLine",
                                 {"--voice", "nosuch", "-o", "OUT", "BOOK"},
                                 {},
                                 2,
                                 "",
                                 {"tarnwell-export: unknown voice \"nosuch\""}},
                      OutputCase{"AVoiceAndRateSpeakWithoutAWord",
                                 {"--voice", "en+f3", "--rate", "1.5", "-o", "OUT", "BOOK"},
                                 {},
                                 0,
                                 "",
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the export is given as its book. Each run is bounded by `timeout`, so
// a hang fails (status 124) instead of waiting for ever.
struct BookGivenCase {
  const char* name;
  const char* source;  // bash words; BOOK is the short book, the rest lies in the current folder
  int exitCode;
  const char* errors;  // standard error, exactly
};
void PrintTo(const BookGivenCase& c, std::ostream* os) {
  *os << c.name;
}

const BookGivenCase kBookGivenCases[] = {
    {"AFolder", "'a folder'", 1, "tarnwell-export: Cannot open file a folder: Is a directory\n"},
    {"ANamedFifo", "'a fifo'", 1, "tarnwell-export: Cannot open file a fifo: Not a regular file\n"},
    // Found by name as the window finds it, and refused as the window refuses it.
    {"TheReadersBookAsAFifo", "", 1,
     "tarnwell-export: Cannot open file The Voyage of Jasper Tarnwell.rtf: Not a regular file\n"},
    {"APipeGivenOnPurpose", "<(cat BOOK)", 0, ""},
};

class ExportBookGiven : public ::testing::TestWithParam<BookGivenCase> {};

TEST_P(ExportBookGiven, ReadsItOrSaysWhyAtOnce) {
  const BookGivenCase& c = GetParam();
  const TempFolder folder;
  fs::create_directory(folder / "a folder");
  test::MakeSpecialFile(test::SpecialFile::kFifo, folder / "a fifo");
  test::MakeSpecialFile(test::SpecialFile::kFifo, folder / "The Voyage of Jasper Tarnwell.rtf");
  std::string source = c.source;
  if (const auto at = source.find("BOOK"); at != std::string::npos) {
    source.replace(at, 4, "'" + ShortBook().string() + "'");
  }
  const auto result = test::RunProgram(
      {"bash", "-c", std::string("timeout 20 ") + TARNWELL_EXPORT_EXE + " -o out.opus " + source},
      InFolder(folder.path()));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  EXPECT_EQ(result.errors, c.errors);
  EXPECT_EQ(fs::exists(folder / "out.opus"), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(Books, ExportBookGiven, ::testing::ValuesIn(kBookGivenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
