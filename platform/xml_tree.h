// libxml2 as the book readers use it: parsing without network, external
// entities or DTDs, and the few questions they ask of the tree. Internal to
// platform/: the readers' public headers show no libxml2 type.
#pragma once

#include <libxml/tree.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell::xml {

struct DocumentDeleter {
  void operator()(xmlDoc* document) const;
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// Well-formed XML, else nullptr; with `recover`, whatever libxml2 can make of
// XML that is not (nullptr only when it can make nothing). The entities that
// the document's internal subset declares are replaced by their text, unless
// they expand beyond libxml2's bounds: then they all stay references, whose
// text no reader takes (nullptr when even reading them once goes beyond the
// bounds, as in a billion laughs). External ones stay empty: no DTD or entity
// is ever loaded and nothing is fetched. Nesting deeper than libxml2's 256
// levels fails.
Document ParseXml(std::string_view bytes, bool recover);

// Elements nested deeper than this in HTML are left out of the tree, their
// text and their children's kept in the deepest element kept.
inline constexpr int kMaxHtmlTreeDepth = 250;
// HTML that keeps more elements open than this at once is refused: the
// parser's work per end tag grows with them.
inline constexpr int kMaxHtmlOpenElements = 500;

// Whatever libxml2's HTML parser makes of the bytes: it reads anything. UTF-16
// by its byte-order mark; else UTF-8 when the bytes are valid UTF-8, else what
// the document declares (Latin-1 when it declares nothing). A document type
// declaration in the prolog is left out, internal subset and all: the HTML
// parser would read its declarations as text. Nesting is bounded as above;
// throws BookLoadError beyond kMaxHtmlOpenElements. nullptr only for empty
// input.
Document ParseHtml(std::string_view bytes);

// XHTML: as XML when it is well-formed, else as HTML.
Document ParseMarkup(std::string_view bytes);

xmlNode* RootElement(const Document& document);

inline constexpr std::string_view kOpsNamespace = "http://www.idpf.org/2007/ops";
inline constexpr std::string_view kSsmlNamespace = "http://www.w3.org/2001/10/synthesis";

// Room for the longest element name the readers look for ("encryptionmethod").
using NameBuffer = std::array<char, 32>;

// The element's name without a prefix, lower case ASCII, kept in `buffer`;
// "" for one longer than the buffer, and for anything but an element.
std::string_view LocalName(const xmlNode* node, NameBuffer& buffer);
bool IsElement(const xmlNode* node, std::string_view localName);

// An attribute without a namespace, by exact name.
std::optional<std::string> Attribute(const xmlNode* node, std::string_view name);
// A namespaced attribute: by namespace when the document was parsed as XML,
// else (the HTML parser knows no namespaces) by its usual prefixed name, such
// as "epub:type".
std::optional<std::string> NamespacedAttribute(const xmlNode* node, std::string_view namespaceUri,
                                               std::string_view prefixedName);

// True when the blank-separated list `tokens` holds `token`.
bool HasToken(std::string_view tokens, std::string_view token);

// The text of the node and all inside it, runs of blanks made one space and
// none at either end. Walks without recursion.
std::string CollapsedText(const xmlNode* node);

// The first element child with the local name, or nullptr.
xmlNode* FirstChild(const xmlNode* node, std::string_view localName);
// The first element in document order below `node` with the local name, or nullptr.
xmlNode* FirstDescendant(const xmlNode* node, std::string_view localName);

// True when the walk may go into the node's children: an entity reference's
// are its declaration, whose parent is the DTD, outside the tree.
inline bool HasOwnChildren(const xmlNode* node) {
  return node->children && node->type != XML_ENTITY_REF_NODE;
}

// Visits the nodes below `node` in document order (not `node` itself),
// without recursion; `visit` returns false to skip a node's children.
template <typename Visit>
void ForEachDescendant(const xmlNode* node, Visit visit) {
  const xmlNode* current = node->children;
  while (current) {
    if (visit(const_cast<xmlNode*>(current)) && HasOwnChildren(current)) {
      current = current->children;
      continue;
    }
    while (current && current != node && !current->next) current = current->parent;
    if (!current || current == node) return;
    current = current->next;
  }
}

}  // namespace tarnwell::xml
