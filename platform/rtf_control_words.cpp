/*
 * Maps RTF control-word names to the actions the rich-text reader takes, through one fixed table
 * and a hash index built over it on first use. Each entry gives a name, an action and, for some, a
 * value: a code point for special characters, an alignment for the \q words, a code page for
 * \ansi, \mac, \pc and \pca. Several names share an action: every underline variant gives
 * kUnderline, and \page, \sect, \column, \row and \nestrow give kSoftParagraphEnd, apart from
 * \par's kParagraphEnd. Zero-width joiners and direction marks map to kNothing, so they are known
 * words that add nothing. FindRtfControlWord returns nullptr for any name not in the table.
 */
#include "platform/rtf_control_words.h"

#include <array>
#include <unordered_map>

#include "platform/rich_document.h"

namespace tarnwell {
namespace {

using enum RtfAction;

// Stores an alignment as an int so that it fits the entry's numeric value, as code points and code
// pages do.
constexpr int Align(ParagraphAlignment alignment) {
  return static_cast<int>(alignment);
}

// Order does not matter here: the table is looked up by name.
constexpr std::array kControlWords = std::to_array<RtfControlWord>({
    // Destinations whose text is not part of the book: tables of the file,
    // document properties, pictures and embedded data, field instructions,
    // headers and footers, index and contents entries.
    {"fonttbl", kFontTable},
    {"colortbl", kSkipDestination},
    {"stylesheet", kSkipDestination},
    {"info", kDocumentInfo},
    {"title", kDocumentTitle},
    {"author", kDocumentAuthor},
    {"pict", kSkipDestination},
    {"fldinst", kSkipDestination},
    {"filetbl", kSkipDestination},
    {"revtbl", kSkipDestination},
    {"rsidtbl", kSkipDestination},
    {"listtable", kSkipDestination},
    {"listoverridetable", kSkipDestination},
    {"latentstyles", kSkipDestination},
    {"themedata", kSkipDestination},
    {"colorschememapping", kSkipDestination},
    {"datastore", kSkipDestination},
    {"xmlnstbl", kSkipDestination},
    {"generator", kSkipDestination},
    {"pgdsctbl", kSkipDestination},
    {"objdata", kSkipDestination},
    {"objclass", kSkipDestination},
    {"objname", kSkipDestination},
    {"shpinst", kSkipDestination},
    {"nonshppict", kSkipDestination},
    {"do", kSkipDestination},
    {"pn", kSkipDestination},
    {"pntxta", kSkipDestination},
    {"pntxtb", kSkipDestination},
    {"header", kSkipDestination},
    {"headerl", kSkipDestination},
    {"headerr", kSkipDestination},
    {"headerf", kSkipDestination},
    {"footer", kSkipDestination},
    {"footerl", kSkipDestination},
    {"footerr", kSkipDestination},
    {"footerf", kSkipDestination},
    {"xe", kSkipDestination},
    {"tc", kSkipDestination},
    {"txe", kSkipDestination},
    {"rxe", kSkipDestination},
    {"bkmkstart", kSkipDestination},
    {"bkmkend", kSkipDestination},
    {"private", kSkipDestination},
    {"fontemb", kSkipDestination},
    {"fontfile", kSkipDestination},
    {"falt", kSkipDestination},
    {"panose", kSkipDestination},
    {"template", kSkipDestination},
    {"userprops", kSkipDestination},
    {"docvar", kSkipDestination},
    {"mmathPr", kSkipDestination},
    // The copy of nested tables for readers that cannot nest them; this one can.
    {"nonesttables", kSkipDestination},

    // Special characters.
    {"tab", kCharacter, '\t'},
    {"cell", kCharacter, '\t'},
    {"nestcell", kCharacter, '\t'},
    {"emdash", kCharacter, 0x2014},
    {"endash", kCharacter, 0x2013},
    {"lquote", kCharacter, 0x2018},
    {"rquote", kCharacter, 0x2019},
    {"ldblquote", kCharacter, 0x201C},
    {"rdblquote", kCharacter, 0x201D},
    {"bullet", kCharacter, 0x2022},
    {"emspace", kCharacter, ' '},
    {"enspace", kCharacter, ' '},
    {"qmspace", kCharacter, ' '},
    {"zwj", kNothing},
    {"zwnj", kNothing},
    {"zwbo", kNothing},
    {"zwnbo", kNothing},
    {"ltrmark", kNothing},
    {"rtlmark", kNothing},

    // Breaks.
    {"par", kParagraphEnd},
    {"line", kLineBreak},
    {"page", kSoftParagraphEnd},
    {"sect", kSoftParagraphEnd},
    {"column", kSoftParagraphEnd},
    {"row", kSoftParagraphEnd},
    {"nestrow", kSoftParagraphEnd},

    // Character format.
    {"b", kBold},
    {"i", kItalic},
    {"ul", kUnderline},
    {"uld", kUnderline},
    {"uldash", kUnderline},
    {"uldashd", kUnderline},
    {"uldashdd", kUnderline},
    {"uldb", kUnderline},
    {"ulhwave", kUnderline},
    {"ulldash", kUnderline},
    {"ulth", kUnderline},
    {"ulthd", kUnderline},
    {"ulthdash", kUnderline},
    {"ulthdashd", kUnderline},
    {"ulthdashdd", kUnderline},
    {"ulthldash", kUnderline},
    {"ululdbwave", kUnderline},
    {"ulw", kUnderline},
    {"ulwave", kUnderline},
    {"ulnone", kUnderlineNone},
    {"fs", kFontSize},
    {"v", kHidden},
    {"plain", kPlain},

    // Paragraph format.
    {"pard", kParagraphDefault},
    {"ql", kAlignment, Align(ParagraphAlignment::Left)},
    {"qc", kAlignment, Align(ParagraphAlignment::Center)},
    {"qr", kAlignment, Align(ParagraphAlignment::Right)},
    {"qj", kAlignment, Align(ParagraphAlignment::Justify)},
    {"qd", kAlignment, Align(ParagraphAlignment::Justify)},

    // Code pages of the document and of its fonts.
    {"ansi", kCharacterSet, 1252},
    {"mac", kCharacterSet, 10000},
    {"pc", kCharacterSet, 437},
    {"pca", kCharacterSet, 850},
    {"ansicpg", kDocumentCodePage},
    {"f", kFont},
    {"deff", kDefaultFont},
    {"fcharset", kFontCharset},
    {"cpg", kFontCodePage},

    // Unicode and binary data.
    {"uc", kUnicodeSkipCount},
    {"u", kUnicodeCharacter},
    {"bin", kBinary},
});

}  // namespace

const RtfControlWord* FindRtfControlWord(std::string_view name) {
  // Built once on first call; a function-local static is initialized thread-safely, and the map is
  // never freed, so lookups stay valid during static destruction.
  static const auto* const byName = [] {
    auto* map = new std::unordered_map<std::string_view, const RtfControlWord*>;
    // Keys are views of the table's constexpr names, which live as long as the program; if two
    // entries shared a name, emplace would keep the first.
    for (const auto& word : kControlWords) map->emplace(word.name, &word);
    return map;
  }();
  // An exact, case-sensitive match: "Par" is not found, and "mmathPr" matches only as written.
  const auto found = byName->find(name);
  return found == byName->end() ? nullptr : found->second;
}

}  // namespace tarnwell
