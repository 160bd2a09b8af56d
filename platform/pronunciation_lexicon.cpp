/*
 * Reads a PLS document into lexicon entries through the xml_tree helpers. It parses strictly,
 * accepts only a "lexicon" root in the PLS namespace, and then walks each lexeme's children,
 * gathering graphemes and the first phoneme whose text is not empty. Only lexemes that end with
 * both are kept.
 */
#include "platform/pronunciation_lexicon.h"

#include "platform/xml_tree.h"

namespace tarnwell {
namespace {

constexpr std::string_view kPlsNamespace = "http://www.w3.org/2005/01/pronunciation-lexicon";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

}  // namespace

std::optional<PronunciationLexiconContents> ParsePronunciationLexicon(std::string_view bytes) {
  // With recover off, malformed bytes give no document instead of a partial tree; the check on
  // document guards RootElement.
  const xml::Document document = xml::ParseXml(bytes, /*recover=*/false);
  xmlNode* root = document ? xml::RootElement(document) : nullptr;
  // The namespace href must match exactly; a "lexicon" root in no namespace or in another is
  // rejected.
  if (!xml::IsElement(root, "lexicon") || root->ns == nullptr ||
      std::string_view(reinterpret_cast<const char*>(root->ns->href)) != kPlsNamespace) {
    return std::nullopt;
  }
  PronunciationLexiconContents lexicon;
  lexicon.language = xml::NamespacedAttribute(root, kXmlNamespace, "xml:lang").value_or("");
  // The lexicon-wide alphabet, the default for any phoneme that names none.
  const std::string alphabet = xml::Attribute(root, "alphabet").value_or("");
  for (xmlNode* lexeme = root->children; lexeme; lexeme = lexeme->next) {
    if (!xml::IsElement(lexeme, "lexeme")) continue;
    LexiconEntry entry;
    for (xmlNode* child = lexeme->children; child; child = child->next) {
      if (xml::IsElement(child, "grapheme")) {
        std::string grapheme = xml::CollapsedText(child);
        // A grapheme whose collapsed text is empty is dropped.
        if (!grapheme.empty()) entry.graphemes.push_back(std::move(grapheme));
      } else if (xml::IsElement(child, "phoneme") && entry.phonemes.empty()) {
        // An empty phoneme gives the voice nothing to say: the next one counts.
        entry.phonemes = xml::CollapsedText(child);
        // The alphabet comes from the same phoneme as the text: for an empty phoneme followed by
        // one holding "t", both text and alphabet come from the second.
        entry.alphabet = xml::Attribute(child, "alphabet").value_or(alphabet);
      }
    }
    // Lexemes with no phoneme (an alias alone) or no grapheme are skipped.
    if (!entry.phonemes.empty() && !entry.graphemes.empty()) {
      lexicon.entries.push_back(std::move(entry));
    }
  }
  return lexicon;
}

}  // namespace tarnwell
