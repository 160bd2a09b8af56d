#include "platform/xml_tree.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/book_loader.h"
#include "platform/markup_prolog.h"
#include "platform/text_file.h"

namespace tarnwell::xml {
namespace {

void IgnoreMessage(void*, const char*, ...) {}
void IgnoreError(void*, xmlErrorPtr) {}

// A book names nothing outside itself that the parser may fetch.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// The parser's global settings, made once: libxml2 is used nowhere else in
// the reader, so its process-wide error output and entity loader are ours.
void PrepareLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    xmlSetStructuredErrorFunc(nullptr, IgnoreError);
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

std::string_view AsView(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string AttributeValue(const xmlAttr* attribute) {
  xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
  std::string result(AsView(value));
  xmlFree(value);
  return result;
}

// libxml2 takes sizes as int; larger input is cut, which the entry limit
// never lets happen.
int ClampedSize(std::string_view bytes) {
  return bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
}

struct XmlParserDeleter {
  void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

// One reading with the options given; `stoppedExpanding` tells whether
// libxml2 stopped it for entities expanding too far.
Document ReadXml(std::string_view bytes, int options, bool& stoppedExpanding) {
  const std::unique_ptr<xmlParserCtxt, XmlParserDeleter> parser(xmlNewParserCtxt());
  if (!parser) throw std::bad_alloc();
  Document document(
      xmlCtxtReadMemory(parser.get(), bytes.data(), ClampedSize(bytes), nullptr, nullptr, options));
  stoppedExpanding = parser->errNo == XML_ERR_ENTITY_LOOP;
  return document;
}

struct HtmlParserDeleter {
  void operator()(htmlParserCtxt* parser) const { htmlFreeParserCtxt(parser); }
};

// How deep the HTML parser is, for the element callbacks below.
struct Nesting {
  int depth = 0;
  bool tooDeep = false;
};

Nesting& NestingOf(void* parser) {
  return *static_cast<Nesting*>(static_cast<htmlParserCtxt*>(parser)->_private);
}

// The tree builder's own callbacks, skipped for elements too deep to keep: the
// text inside them goes to the deepest element kept. Every start the parser
// reports is matched by an end, innermost first, so the depth tells which.
void StartElementFlattened(void* parser, const xmlChar* name, const xmlChar** attributes) {
  Nesting& nesting = NestingOf(parser);
  if (++nesting.depth > kMaxHtmlOpenElements) {
    nesting.tooDeep = true;
    xmlStopParser(static_cast<htmlParserCtxt*>(parser));
  } else if (nesting.depth <= kMaxHtmlTreeDepth) {
    xmlSAX2StartElement(parser, name, attributes);
  }
}

void EndElementFlattened(void* parser, const xmlChar* name) {
  if (NestingOf(parser).depth-- <= kMaxHtmlTreeDepth) xmlSAX2EndElement(parser, name);
}

}  // namespace

void DocumentDeleter::operator()(xmlDoc* document) const {
  xmlFreeDoc(document);
}

Document ParseXml(std::string_view bytes, bool recover) {
  PrepareLibxml();
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  if (recover) options |= XML_PARSE_RECOVER;
  // Without XML_PARSE_HUGE, libxml2 stops entities that expand out of all
  // proportion to the document; read again, the document keeps them as
  // references, which no reader follows. The entity loader refuses every
  // external one.
  bool stoppedExpanding = false;
  Document document = ReadXml(bytes, options | XML_PARSE_NOENT, stoppedExpanding);
  if (stoppedExpanding) document = ReadXml(bytes, options, stoppedExpanding);
  // Stopped even so (libxml2 still reads each entity once): what came before
  // the entity is no document.
  if (stoppedExpanding) return nullptr;
  return document;
}

Document ParseHtml(std::string_view bytes) {
  PrepareLibxml();
  if (bytes.empty()) return nullptr;
  // UTF-16 is read as its UTF-8, in which the doctype can be found.
  const std::optional<std::string> utf16 = Utf16ToUtf8(bytes);
  std::string_view markup = utf16 ? std::string_view(*utf16) : bytes;
  std::string withoutDoctype;
  if (const auto doctype = FindDoctype(markup)) {
    withoutDoctype.reserve(markup.size());
    withoutDoctype.append(markup.substr(0, doctype->begin)).append(markup.substr(doctype->end));
    markup = withoutDoctype;
  }
  const std::unique_ptr<htmlParserCtxt, HtmlParserDeleter> parser(htmlNewParserCtxt());
  if (!parser || !parser->sax) throw std::bad_alloc();
  Nesting nesting;
  parser->_private = &nesting;
  parser->sax->startElement = StartElementFlattened;
  parser->sax->endElement = EndElementFlattened;
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                      HTML_PARSE_NOWARNING | HTML_PARSE_NODEFDTD;
  const char* encoding = IsValidUtf8(markup) ? "UTF-8" : nullptr;
  Document document(htmlCtxtReadMemory(parser.get(), markup.data(), ClampedSize(markup), nullptr,
                                       encoding, options));
  if (nesting.tooDeep) {
    throw BookLoadError("its markup nests elements more than " +
                        std::to_string(kMaxHtmlOpenElements) + " deep");
  }
  return document;
}

Document ParseMarkup(std::string_view bytes) {
  Document document = ParseXml(bytes, false);
  if (document && xmlDocGetRootElement(document.get())) return document;
  return ParseHtml(bytes);
}

xmlNode* RootElement(const Document& document) {
  return document ? xmlDocGetRootElement(document.get()) : nullptr;
}

std::string_view LocalName(const xmlNode* node, NameBuffer& buffer) {
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  std::string_view name = AsView(node->name);
  // Without a namespace (the HTML parser, or XML that forgot to declare one)
  // the prefix is part of the name.
  if (!node->ns) {
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos) {
      name.remove_prefix(colon + 1);
    }
  }
  if (name.size() > buffer.size()) return {};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return {buffer.data(), name.size()};
}

bool IsElement(const xmlNode* node, std::string_view localName) {
  NameBuffer buffer;
  return !localName.empty() && LocalName(node, buffer) == localName;
}

std::optional<std::string> Attribute(const xmlNode* node, std::string_view name) {
  if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    if (!attribute->ns && AsView(attribute->name) == name) return AttributeValue(attribute);
  }
  return std::nullopt;
}

std::optional<std::string> NamespacedAttribute(const xmlNode* node, std::string_view namespaceUri,
                                               std::string_view prefixedName) {
  if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
  const auto colon = prefixedName.find(':');
  const std::string_view local =
      colon == std::string_view::npos ? prefixedName : prefixedName.substr(colon + 1);
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    const std::string_view name = AsView(attribute->name);
    const bool matches = attribute->ns
                             ? AsView(attribute->ns->href) == namespaceUri && name == local
                             : name == prefixedName;
    if (matches) return AttributeValue(attribute);
  }
  return std::nullopt;
}

bool HasToken(std::string_view tokens, std::string_view token) {
  while (!tokens.empty()) {
    while (!tokens.empty() && IsBlank(tokens.front())) tokens.remove_prefix(1);
    std::size_t end = 0;
    while (end < tokens.size() && !IsBlank(tokens[end])) ++end;
    if (end > 0 && tokens.substr(0, end) == token) return true;
    tokens.remove_prefix(end);
  }
  return false;
}

std::string CollapsedText(const xmlNode* node) {
  std::string text;
  bool blank = false;
  const auto add = [&](std::string_view piece) {
    for (const char c : piece) {
      if (IsBlank(c)) {
        blank = !text.empty();
      } else {
        if (blank) text.push_back(' ');
        blank = false;
        text.push_back(c);
      }
    }
  };
  if (node->type == XML_TEXT_NODE) add(AsView(node->content));
  ForEachDescendant(node, [&](xmlNode* current) {
    if (current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE) {
      add(AsView(current->content));
    }
    return current->type == XML_ELEMENT_NODE;
  });
  return text;
}

xmlNode* FirstChild(const xmlNode* node, std::string_view localName) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (IsElement(child, localName)) return child;
  }
  return nullptr;
}

xmlNode* FirstDescendant(const xmlNode* node, std::string_view localName) {
  xmlNode* found = nullptr;
  if (!node) return nullptr;
  ForEachDescendant(node, [&](xmlNode* current) {
    if (!found && IsElement(current, localName)) found = current;
    return !found;
  });
  return found;
}

}  // namespace tarnwell::xml
