/*
 * Tests the reading pipeline's command-line tool, both its parts and whole runs.
 * ParsePipelineOptions, PhonemeLine and ViewTextFromUtf8Lines are called directly. The
 * TarnwellPipeline and parameterised tests start the tool through RunPipeline, giving shell words
 * for its arguments, optional bytes for standard input and an optional time limit. They check the
 * exit status and the printed output, error messages included. Input tests cover unreadable
 * sources, text encodings, an EPUB, and rich text told by its content. Speech tests compare the
 * WAV with the library's own speech and check the phoneme lines, the voice list and the rate.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "reading/code_page_1252.h"
#include "reading/pronunciation_table.h"
#include "reading/view_text.h"
#include "speech/reading_pauses.h"
#include "speech/speak_to_wav.h"
#include "testing/audio_analysis.h"
#include "testing/audio_files.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"
#include "testing/tools/pipeline_run.h"
#include "tools/phoneme_line.h"
#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

TEST(ParsePipelineOptions, AcceptsTheFixedInterface) {
  const auto parsed =
      ParsePipelineOptions({"--listed-only", "--trace", "--plain", "--wav", "o.wav", "in.txt"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.options->listedOnly && parsed.options->trace && parsed.options->plain);
  EXPECT_EQ(parsed.options->wavPath, "o.wav");
  EXPECT_EQ(parsed.options->input, "in.txt");
  // With no arguments the parse still succeeds, and the input is left unset.
  EXPECT_FALSE(ParsePipelineOptions({}).options->input.has_value());
  // After -- a word is the input, even when it looks like an option.
  EXPECT_EQ(ParsePipelineOptions({"--", "--plain"}).options->input, "--plain");
}

TEST(ParsePipelineOptions, RejectsWhatItDoesNotKnow) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--loud"}, {"--wav"}, {"a.txt", "b.txt"}, {"-x"}}) {
    const auto parsed = ParsePipelineOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(ParsePipelineOptions, AcceptsTheListeningOptions) {
  const auto parsed = ParsePipelineOptions(
      {"--phonemes", "--wav", "o.wav", "--rate", "1.5", "--voice", "en-us+f3", "in.txt"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.options->phonemes);
  // The rate is kept as a percent: 1.5 becomes 150.
  EXPECT_EQ(parsed.options->ratePercent, 150);
  EXPECT_EQ(parsed.options->voice, "en-us+f3");
  // A trailing x is accepted, so 3x gives 300.
  EXPECT_EQ(ParsePipelineOptions({"--phonemes", "--rate", "3x"}).options->ratePercent, 300);
  EXPECT_TRUE(ParsePipelineOptions({"--voices"}).options->listVoices);
  // With no --rate the percent stays unset rather than becoming 100.
  EXPECT_FALSE(ParsePipelineOptions({"--phonemes"}).options->ratePercent.has_value());
}

struct RejectedCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case gives the text the error must begin with. The last two show that --rate or --voice
// without a speech option is refused, even with a valid value or an input.
const RejectedCase kRejectedCases[] = {
    {"RateTooHigh", {"--phonemes", "--rate", "3.5"}, "--rate needs a number from 0.5 to 3"},
    {"RateTooLow", {"--wav", "o.wav", "--rate", "0.4"}, "--rate needs a number from 0.5 to 3"},
    {"RateNotANumber", {"--phonemes", "--rate", "fast"}, "--rate needs a number from 0.5 to 3"},
    {"RateMissing", {"--phonemes", "--rate"}, "--rate needs a number from 0.5 to 3"},
    {"VoiceMissing", {"--phonemes", "--voice"}, "--voice needs a voice name"},
    {"RateWithoutSpeech", {"--rate", "2"}, "--rate and --voice need --wav, --phonemes or --engine"},
    {"VoiceWithoutSpeech",
     {"--voice", "en-us", "in.txt"},
     "--rate and --voice need --wav, --phonemes or --engine"},
};

class RejectedOptionsTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedOptionsTest, SaysWhatIsWrong) {
  const auto parsed = ParsePipelineOptions(GetParam().arguments);
  EXPECT_FALSE(parsed.options.has_value());
  // rfind from position 0 matches only at the start, so the error may say more after the message.
  EXPECT_EQ(parsed.error.rfind(GetParam().message, 0), 0u) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(Listening, RejectedOptionsTest, ::testing::ValuesIn(kRejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhonemeLine, ATabThenTheClausesOnOneLine) {
  // Each clause line loses its trailing space, and the lines are joined with " | " after a leading
  // tab.
  EXPECT_EQ(PhonemeLine("D@2 b'oUt \nsl'oUli \n"), "\tD@2 b'oUt | sl'oUli");
  // Empty and whitespace-only lines make no clause.
  EXPECT_EQ(PhonemeLine("hi:\n\n  \nD'En"), "\thi: | D'En");
  // With no clauses only the tab is left.
  EXPECT_EQ(PhonemeLine(""), "\t");
}

TEST(ViewTextFromUtf8Lines, EveryLineBecomesAParagraphEndingInCrLf) {
  EXPECT_EQ(ViewTextFromUtf8Lines("a\nb\n"), std::optional<std::string>("a\r\nb\r\n"));
  // A CRLF already present is not doubled, and a last line without a line end gets one.
  EXPECT_EQ(ViewTextFromUtf8Lines("a\r\nb"), std::optional<std::string>("a\r\nb\r\n"));
  EXPECT_EQ(ViewTextFromUtf8Lines("\n"), std::optional<std::string>("\r\n"));
  // Empty input stays empty rather than becoming one empty paragraph.
  EXPECT_EQ(ViewTextFromUtf8Lines(""), std::optional<std::string>(""));
  // A three-byte UTF-8 character comes out as a single byte.
  EXPECT_EQ(ViewTextFromUtf8Lines("wait\xe2\x80\xa6\n"),
            std::optional<std::string>("wait\x85\r\n"));
  // A lead byte followed by a byte that cannot continue it makes the whole text unreadable: no
  // value is returned, not a partial one.
  EXPECT_FALSE(ViewTextFromUtf8Lines("bad \xc3(").has_value());
}

TEST(TarnwellPipeline, PrintsOneUtterancePerLineInUtf8) {
  // The heading's Roman number is spoken as a word, Mr. is spelled out, and the three-byte
  // character after Wait becomes a 500 ms silence.
  const auto result = RunPipeline("--listed-only", "CHAPTER IX\nWait\xe2\x80\xa6 Mr. Lee came.\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Chapter Nine</VOICE>\n"
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Wait<silence msec=\"500\"/> Mister Lee "
            "came.</VOICE>\n");
}

TEST(TarnwellPipeline, PlainPrintsTheViewText) {
  const auto result = RunPipeline("--plain", "one\ntwo");
  EXPECT_EQ(result.status, 0);
  // The last line had no line end but gets CRLF like the first.
  EXPECT_EQ(result.out, "one\r\ntwo\r\n");
}

// Input that cannot be read ends the run at once, with the input and the
// reason named. Each run is bounded by `timeout`, so a hang fails (status 124)
// instead of waiting for ever.
struct BadInputCase {
  const char* name;
  const char* source;  // shell words for the input; FOLDER is a folder of the test's own
  std::string message;
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
  *os << c.name;
}

// Each message names the input as given, once FOLDER is replaced. A fifo and a link to a device
// are refused as not regular files. Standard input and a pipe named by path are read until the 256
// MB limit.
const BadInputCase kBadInputCases[] = {
    {"Missing", "/no/such/file.txt",
     "tarnwell-pipeline: Cannot open file /no/such/file.txt: No such file or directory\n"},
    {"Folder", "FOLDER/sub", "tarnwell-pipeline: Cannot open file FOLDER/sub: Is a directory\n"},
    // Its writer may never come.
    {"NamedFifo", "FOLDER/fifo",
     "tarnwell-pipeline: Cannot open file FOLDER/fifo: Not a regular file\n"},
    {"LinkToAnEndlessDevice", "FOLDER/zero",
     "tarnwell-pipeline: Cannot open file FOLDER/zero: Not a regular file\n"},
    {"EndlessStandardInput", "< /dev/zero",
     "tarnwell-pipeline: Failed to Load Stream: standard input: File too large (over 256 MB)\n"},
    {"EndlessPipeByPath", "/dev/fd/3 3< <(cat /dev/zero)",
     "tarnwell-pipeline: Failed to Load Stream: /dev/fd/3: File too large (over 256 MB)\n"},
};

class PipelineBadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(PipelineBadInputTest, EndsAtOnceNamingTheInputAndTheReason) {
  const test::TestFolder folder("pipeline-input");
  // The folder, fifo and link the cases name are made in this run's own test folder.
  std::filesystem::create_directory(folder / "sub");
  test::MakeSpecialFile(test::SpecialFile::kFifo, folder / "fifo");
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  auto withFolder = [&](std::string text) {
    // Replaces each FOLDER in turn; 6 is the length of that word.
    for (std::size_t at; (at = text.find("FOLDER")) != std::string::npos;) {
      text.replace(at, 6, folder.path().string());
    }
    return text;
  };
  // No bytes are given on standard input. The 20 s limit turns a hang into status 124 instead of a
  // stuck test.
  const auto result = RunPipeline("--plain " + withFolder(GetParam().source), std::nullopt,
                                  std::chrono::seconds(20));
  // Unreadable input ends with status 1, while rejected options and voices below end with status
  // 2.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, withFolder(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Inputs, PipelineBadInputTest, ::testing::ValuesIn(kBadInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The input is read by the one loader of every book, named or on standard
// input: a text is UTF-8, with or without a byte-order mark, when its bytes are
// valid UTF-8, else code page 1252; other formats are told by their content.
struct TextInputCase {
  const char* name;
  std::string bytes;
  bool onStandardInput;
  std::string plain;  // what --plain prints (UTF-8)
};

void PrintTo(const TextInputCase& c, std::ostream* os) {
  *os << c.name;
}

// UTF-16 with its byte-order mark, of text in Latin-1.
std::string Utf16LittleEndian(std::string_view latin1) {
  std::string bytes = "\xFF\xFE";
  // Each byte becomes a code unit with a zero high byte, which holds only for code points below
  // 256.
  for (const char c : latin1) bytes += std::string{c, '\0'};
  return bytes;
}

// The code-page cases are not valid UTF-8, so the whole text is read as code page 1252 and printed
// as UTF-8. The UTF-16 texts begin with their byte-order marks. The big-endian one is given its
// length, 16, because its bytes hold zeros.
const TextInputCase kTextInputCases[] = {
    {"Utf8", "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\n", false,
     "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\r\n"},
    {"Utf8WithByteOrderMark",
     "\xef\xbb\xbf"
     "caf\xc3\xa9\n",
     false, "caf\xc3\xa9\r\n"},
    {"CodePage1252", "caf\xe9 \x97 na\xefve \xff\n", false,
     "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve \xc3\xbf\r\n"},
    {"CodePage1252OnStandardInput", "caf\xe9 \x97\n", true, "caf\xc3\xa9 \xe2\x80\x94\r\n"},
    // Told by its content, not by its name (book.txt): read as the window reads HTML.
    {"HtmlByItsContent",
     "<!DOCTYPE html><html><head><title>T</title></head><body><h1>CHAPTER I</h1>"
     "<p>One caf\xc3\xa9.</p><p>Two.</p></body></html>",
     false, "CHAPTER I\r\nOne caf\xc3\xa9.\r\nTwo.\r\n"},
    {"Utf16LittleEndian", Utf16LittleEndian("caf\xe9\nHello.\n"), false,
     "caf\xc3\xa9\r\nHello.\r\n"},
    {"Utf16BigEndianOnStandardInput", std::string("\xFE\xFF\0c\0a\0f\0\xE9\0\n\x20\x14\0\n", 16),
     true, "caf\xc3\xa9\r\n\xe2\x80\x94\r\n"},
    {"HtmlInUtf16",
     Utf16LittleEndian("<!DOCTYPE html><html><head><meta charset=\"utf-16\"></head><body>"
                       "<h1>CHAPTER I</h1><p>One caf\xe9.</p></body></html>"),
     false, "CHAPTER I\r\nOne caf\xc3\xa9.\r\n"},
};

class PipelineTextInputTest : public ::testing::TestWithParam<TextInputCase> {};

TEST_P(PipelineTextInputTest, DecodesUtf8ElseCodePage1252) {
  const test::TestFolder folder("pipeline-text");
  test::WriteFile(folder / "book.txt", GetParam().bytes);
  // Quoted because the path passes through the shell.
  const std::string file = "'" + (folder / "book.txt").string() + "'";
  const auto result =
      RunPipeline("--plain " + (GetParam().onStandardInput ? "< " + file : file), std::nullopt);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Texts, PipelineTextInputTest, ::testing::ValuesIn(kTextInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entity that the package document declares once made every walk over
// its metadata endless; each run is bounded by `timeout` (status 124).
TEST(TarnwellPipeline, ReadsABookWhosePackageDeclaresAnEntity) {
  test::EpubBook book;
  book.chapters = {{"one.xhtml", test::XhtmlDocument("One", "<p>From the press.</p>")}};
  std::vector<test::ZipEntry> entries = test::EpubEntries(book);
  for (test::ZipEntry& entry : entries) {
    if (entry.name != "OEBPS/content.opf") continue;
    std::string& opf = entry.bytes;
    // Puts an internal DOCTYPE declaring one entity right after the XML declaration, whose "?>" is
    // 2 characters.
    opf.insert(opf.find("?>") + 2, "<!DOCTYPE package [<!ENTITY pub \"Pellinger Press\">]>");
    // Uses the entity in a publisher element added at the end of the metadata; 11 is the length of
    // </metadata>.
    opf.replace(opf.find("</metadata>"), 11, "<dc:publisher>&pub;</dc:publisher></metadata>");
  }
  // The zip goes to standard input. Only the chapter's text is printed, not the publisher.
  const auto result = RunPipeline("--plain", test::MakeZip(entries), std::chrono::seconds(20));
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "From the press.\r\n");
}

// Length in seconds of a 16-bit mono PCM WAV file.
double WavSeconds(const std::string& path) {
  const test::WavFile wav = test::ReadWav(path);
  // Returning -1 for a rate of 0 makes the length check fail on an unread file instead of dividing
  // by zero.
  return wav.sampleRate == 0 ? -1 : static_cast<double>(wav.samples.size()) / wav.sampleRate;
}

// --wav speaks exactly the utterances the tool prints: its file is the one
// that those lines, spoken by the reader's engine with the reading's pauses,
// make. What the speech is like (a dash's pause, a heading) is checked where
// it is made.
TEST(TarnwellPipeline, WavHoldsTheSpeechOfTheUtterancesItPrints) {
  const std::string toolWav = UniqueTempPath("tool.wav");
  const std::string spokenWav = UniqueTempPath("spoken.wav");
  const std::string input = "CHAPTER IX\nWait--now we go.\n";
  // SpeakUtterancesToWav speaks with eSpeak NG's reader voice.
  const auto result = RunPipeline("--voice en-us --wav '" + toolWav + "'", input);
  ASSERT_EQ(result.status, 0) << result.out;
  std::vector<TimedUtterance> utterances =
      TimedReading(ViewTextFromUtf8Lines(input).value(), FullPronunciationTable());
  std::istringstream lines(result.out);
  std::size_t printed = 0;
  for (std::string line; std::getline(lines, line); ++printed) {
    ASSERT_LT(printed, utterances.size()) << result.out;
    // The tool prints UTF-8 while the markup is compared in code page 1252, so each line is
    // converted first.
    EXPECT_EQ(Utf8ToCp1252(line), utterances[printed].markup);
  }
  ASSERT_EQ(printed, 2u) << result.out;
  // The second utterance has a pause before it, so the byte comparison below also covers the
  // pauses in the WAV.
  ASSERT_GT(utterances[1].pauseBeforeMs, 0);
  SpeakUtterancesToWav(utterances, spokenWav);
  const std::string written = test::ReadFile(toolWav);
  EXPECT_GT(WavSeconds(toolWav), 1.0) << "no speech in " << toolWav;
  // Compared byte for byte, so the tool's file must be the library's speech and pauses exactly.
  EXPECT_TRUE(written == test::ReadFile(spokenWav))
      << written.size() << " bytes against " << test::ReadFile(spokenWav).size();
}

TEST(TarnwellPipeline, WavToAnUnwritablePathFailsClearly) {
  const auto result = RunPipeline("--wav /no/such/folder/out.wav", "Hello.\n");
  EXPECT_NE(result.status, 0);
  // Only the tool's prefix is required; the wording after it is not fixed here.
  EXPECT_NE(result.out.find("tarnwell-pipeline: "), std::string::npos) << result.out;
}

// The output's lines: utterance lines and, with --phonemes, phoneme lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text followed by a newline becomes a line; anything after the last newline is dropped.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(TarnwellPipeline, PhonemesFollowEachUtteranceWhichStaysAsItWas) {
  const std::string text = "He waited a minute--then left.\nThe good-hearted man was honest.\n";
  // The same text without --phonemes gives the utterance lines that must stay unchanged.
  const auto plain = RunPipeline("", text);
  const auto traced = RunPipeline("--phonemes", text);
  ASSERT_EQ(traced.status, 0) << traced.out;
  const std::vector<std::string> lines = Lines(traced.out);
  ASSERT_EQ(lines.size(), 4u) << traced.out;
  std::string utterances;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Two utterances, each followed by its phoneme line, so odd lines start with a tab and even
    // lines must not.
    const bool phonemeLine = i % 2 == 1;
    EXPECT_EQ(lines[i].rfind('\t', 0) == 0, phonemeLine) << lines[i];
    if (!phonemeLine) utterances += lines[i] + '\n';
  }
  EXPECT_EQ(utterances, plain.out);
  // The respellings are spoken as the rows mean them.
  EXPECT_NE(lines[1].find("w'eIt#I#d"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("m'InIt"), std::string::npos) << lines[1];
  EXPECT_NE(lines[3].find("h'A@t#I#d"), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("'0nIst"), std::string::npos) << lines[3];
}

TEST(TarnwellPipeline, VoicesListsIdsAndReadableNames) {
  const auto result = RunPipeline("--voices", std::nullopt);
  EXPECT_EQ(result.status, 0);
  // Each voice is one line: its id, a tab, then its readable name.
  EXPECT_NE(result.out.find("en-us\tEnglish (America), male\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("en+f3\tEnglish (Great Britain), female 3\n"), std::string::npos);
}

TEST(TarnwellPipeline, FliteVoicesAreListedAndSpeakIntoTheWav) {
  const auto voices = RunPipeline("--voices", std::nullopt);
  EXPECT_NE(voices.out.find("flite:slt\tFlite, slt (American English, female)\n"),
            std::string::npos)
      << voices.out;
  // A Flite voice can be named by its id or, quoted as one shell word, by its readable name.
  for (const char* voice : {"flite:slt", "'Flite, kal16 (American English, male, diphone)'"}) {
    const std::string wav = UniqueTempPath("flite.wav");
    const auto result = RunPipeline("--wav '" + wav + "' --voice " + voice, "Hello there.\n");
    ASSERT_EQ(result.status, 0) << result.out;
    const test::WavFile heard = test::ReadWav(wav);
    // Both Flite voices write 16 kHz. A spoken length over 400 ms shows that speech was written,
    // not silence.
    EXPECT_EQ(heard.sampleRate, 16000u);
    EXPECT_GT(test::SpokenLengthMs(heard.samples, static_cast<int>(heard.sampleRate)), 400)
        << voice;
  }
  // Only eSpeak NG can trace its phonemes.
  const auto phonemes = RunPipeline("--phonemes --voice flite:slt", "Hello.\n");
  // Status 2, as for the other refused voices.
  EXPECT_EQ(phonemes.status, 2);
  EXPECT_NE(phonemes.out.find("not an eSpeak NG voice"), std::string::npos) << phonemes.out;
}

// With no voice asked for, --wav speaks in the reader's own voice, Flite's
// rms; --phonemes still traces eSpeak NG.
TEST(TarnwellPipeline, TheReadersOwnVoiceIsRmsUnlessAnotherIsAskedFor) {
  const auto speak = [](const std::string& voiceOption) {
    const std::string wav = UniqueTempPath("own.wav");
    const auto result = RunPipeline("--wav '" + wav + "'" + voiceOption, "Hello there.\n");
    EXPECT_EQ(result.status, 0) << result.out;
    return test::ReadWav(wav);
  };
  const test::WavFile own = speak("");
  const test::WavFile rms = speak(" --voice flite:rms");
  EXPECT_EQ(own.sampleRate, 16000u);
  EXPECT_GT(test::SpokenLengthMs(own.samples, static_cast<int>(own.sampleRate)), 400);
  // Identical samples with no voice and with flite:rms show that the default is rms, not another
  // 16 kHz voice.
  EXPECT_TRUE(own.samples == rms.samples) << "not rms's voice";
  // An eSpeak NG voice writes at 22050 Hz, unlike Flite's 16 kHz.
  EXPECT_EQ(speak(" --voice en-us").sampleRate, 22050u);
  const auto phonemes = RunPipeline("--phonemes", "Hello there.\n");
  EXPECT_EQ(phonemes.status, 0) << phonemes.out;
  EXPECT_NE(phonemes.out.find("\th@l'oU D'e@"), std::string::npos) << phonemes.out;
}

TEST(TarnwellPipeline, VoiceByIdOrNameSpeaksInThatVoice) {
  // The id and the readable name must pick the same voice.
  for (const char* voice : {"en+f3", "'English (Great Britain), female 3'"}) {
    const auto result = RunPipeline(std::string("--phonemes --voice ") + voice, "Hello there.\n");
    EXPECT_EQ(result.status, 0) << result.out;
    // British English says "there" without the American r.
    EXPECT_NE(result.out.find("D'e@"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("D'e@r"), std::string::npos) << result.out;
  }
}

TEST(TarnwellPipeline, UnknownVoiceOrBadRateEndsWithStatusTwo) {
  const auto voice = RunPipeline("--phonemes --voice Nobody", "Hello.\n");
  EXPECT_EQ(voice.status, 2);
  EXPECT_NE(voice.out.find("unknown voice \"Nobody\""), std::string::npos) << voice.out;
  // An unknown voice ends the run before any utterance is printed.
  EXPECT_EQ(voice.out.find("<VOICE"), std::string::npos) << "nothing is read";
  // A rate over 3 is refused with status 2, the same as an unknown voice.
  const auto rate = RunPipeline("--wav x.wav --rate 5", "Hello.\n");
  EXPECT_EQ(rate.status, 2);
  EXPECT_NE(rate.out.find("--rate needs a number from 0.5 to 3"), std::string::npos) << rate.out;
}

// The figures for the listener's speed: the same paragraph as WAV files at
// the normal rate and at twice it, with the pause of its double dash.
TEST(TarnwellPipeline, AtTwiceTheRateAParagraphTakesAtMostSixTenthsAndItsPauseHalves) {
  const std::string paragraph =
      "Jasper stood at the rail of the old ferry and watched the far bank, where the willows "
      "leaned over the brown water--and then, slowly, the town slid out of sight behind the "
      "bend.\n";
  const std::string normalWav = UniqueTempPath("normal.wav");
  const std::string fastWav = UniqueTempPath("fast.wav");
  ASSERT_EQ(RunPipeline("--wav '" + normalWav + "'", paragraph).status, 0);
  ASSERT_EQ(RunPipeline("--wav '" + fastWav + "' --rate 2", paragraph).status, 0);
  const test::WavFile normal = test::ReadWav(normalWav);
  const test::WavFile fast = test::ReadWav(fastWav);
  ASSERT_GT(normal.samples.size(), 0u);

  // Both runs use the default voice and its one sample rate, so the ratio of sample counts is the
  // ratio of lengths.
  const double ratio = static_cast<double>(fast.samples.size()) / normal.samples.size();
  // Silences of 150 ms or more inside the speech; at twice the rate only the dash's reaches that.
  const auto pauses = test::InnerSilences(fast.samples, static_cast<int>(fast.sampleRate), 150);
  ASSERT_EQ(pauses.size(), 1u) << "at twice the rate only the dash's pause is 150 ms or more";
  // Prints the lengths in milliseconds for anyone reading the log. For example, 160000 samples at
  // 16000 Hz print as 10000 ms.
  std::cout << "[ figures  ] normal " << normal.samples.size() * 1000 / normal.sampleRate
            << " ms, twice the rate " << fast.samples.size() * 1000 / fast.sampleRate << " ms ("
            << ratio << "), dash pause " << pauses[0].lengthMs << " ms\n";
  EXPECT_LE(ratio, 0.6);
  // The dash's pause must be 250 ms, give or take 60.
  EXPECT_NEAR(pauses[0].lengthMs, 250, 60);
}

// Rich text is known by its content, not by the name of the file; and the
// input may come by name, on standard input or through a pipe given by path.
struct InputKindCase {
  const char* name;
  const char* fileName;
  const char* source;  // shell words for the input; FILE is the file's path
  std::string bytes;
  const char* expected;
};

const std::string kRtfBook =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Georgia;}}\\pard\\qc\\b CHAPTER II\\b0\\par\n"
    "Wait\\'85 it is Mr. Lee.\\par\n}";
// The same markup as for the UTF-8 text above: the RTF escape \'85 becomes the same 500 ms
// silence.
constexpr char kRtfBookSpoken[] =
    "<VOICE REQUIRED=\"Name=Microsoft Sam\">Chapter Two</VOICE>\n"
    "<VOICE REQUIRED=\"Name=Microsoft Sam\">Wait<silence msec=\"500\"/> it is Mister "
    "Lee.</VOICE>\n";

// Every RTF book must read the same, whatever its name, suffix or way in. A file named .rtf whose
// content is plain lines stays lines. Text after the last \par still makes a paragraph.
const InputKindCase kInputKindCases[] = {
    {"RtfSuffix", "small book.rtf", "FILE", kRtfBook, kRtfBookSpoken},
    {"UpperCaseSuffix", "BOOK.RTF", "FILE", kRtfBook, kRtfBookSpoken},
    {"TextSuffix", "book.txt", "FILE", kRtfBook, kRtfBookSpoken},
    {"StandardInput", "standard input", "< FILE", kRtfBook, kRtfBookSpoken},
    {"ProcessSubstitution", "substituted", "<(cat FILE)", kRtfBook, kRtfBookSpoken},
    {"PipedToDevStdin", "piped", "/dev/stdin < <(cat FILE)", kRtfBook, kRtfBookSpoken},
    {"ByteOrderMarkAndBlankLine", "book.rtf", "FILE", "\xEF\xBB\xBF\r\n" + kRtfBook,
     kRtfBookSpoken},
    {"LinesInAnRtfNamedFile", "lines.rtf", "FILE", "Not rich text, {\\rtf1 though it says so.\n",
     "<VOICE REQUIRED=\"Name=Microsoft Sam\">Not rich text, {\\rtf1 though it says so.</VOICE>\n"},
    // The end of the text ends the last paragraph.
    {"RtfWithoutALastParagraphMark", "book.rtf", "FILE",
     "{\\rtf1\\ansi First.\\par Last paragraph}",
     "<VOICE REQUIRED=\"Name=Microsoft Sam\">First.</VOICE>\n"
     "<VOICE REQUIRED=\"Name=Microsoft Sam\">Last paragraph</VOICE>\n"},
};

void PrintTo(const InputKindCase& c, std::ostream* os) {
  *os << c.name;
}

class PipelineInputKindTest : public ::testing::TestWithParam<InputKindCase> {};

TEST_P(PipelineInputKindTest, ReadsRichTextByItsContent) {
  const InputKindCase& input = GetParam();
  const std::string path = UniqueTempPath(input.fileName);
  test::WriteFile(path, input.bytes);
  std::string source = input.source;
  // Only the first FILE is replaced, and each source holds exactly one; 4 is its length.
  source.replace(source.find("FILE"), 4, "'" + path + "'");
  // No bytes are given on standard input; the source words supply the input.
  const auto result = RunPipeline("--listed-only " + source, std::nullopt);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, input.expected);
}

INSTANTIATE_TEST_SUITE_P(InputKinds, PipelineInputKindTest, ::testing::ValuesIn(kInputKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
