#include "platform/xml_tree.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <mutex>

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

}  // namespace

void DocumentDeleter::operator()(xmlDoc* document) const {
  xmlFreeDoc(document);
}

Document ParseXml(std::string_view bytes, bool recover) {
  PrepareLibxml();
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  if (recover) options |= XML_PARSE_RECOVER;
  return Document(xmlReadMemory(bytes.data(), ClampedSize(bytes), nullptr, nullptr, options));
}

Document ParseHtml(std::string_view bytes) {
  PrepareLibxml();
  if (bytes.empty()) return nullptr;
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                      HTML_PARSE_NOWARNING | HTML_PARSE_NODEFDTD;
  const char* encoding = IsValidUtf8(bytes) ? "UTF-8" : nullptr;
  return Document(htmlReadMemory(bytes.data(), ClampedSize(bytes), nullptr, encoding, options));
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
