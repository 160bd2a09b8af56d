/*
 * Builds a small libxml2 document by hand, with a DTD that declares an entity and an element that
 * holds a reference to it, then records in order every node that xml::ForEachDescendant visits
 * under the root.
 */
#include "platform/xml_tree.h"

#include <gtest/gtest.h>
#include <libxml/entities.h>

#include <string>
#include <vector>

#include "testing/hang_guard.h"

namespace tarnwell {
namespace {

const xmlChar* Name(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// An entity reference points into the DTD, which sits beside the root: the
// walk must see the reference, never what it points at.
TEST(ForEachDescendant, NeverLeavesTheTreeThroughAnEntityReference) {
  const test::HangGuard guard;
  const xml::Document document(xmlNewDoc(Name("1.0")));
  xmlCreateIntSubset(document.get(), Name("package"), nullptr, nullptr);
  xmlAddDocEntity(document.get(), Name("pub"), XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                  Name("Pellinger Press"));
  xmlNode* root = xmlNewDocNode(document.get(), nullptr, Name("package"), nullptr);
  xmlDocSetRootElement(document.get(), root);
  xmlNode* publisher = xmlNewChild(root, nullptr, Name("publisher"), nullptr);
  xmlAddChild(publisher, xmlNewReference(document.get(), Name("&pub;")));
  xmlNewChild(root, nullptr, Name("title"), Name("Tides"));
  // The reference's child is the entity declaration in the DTD, so this confirms the walk below
  // really has a path out of the tree that it must refuse.
  ASSERT_NE(publisher->children->children, nullptr) << "the reference points at its declaration";

  std::vector<std::string> seen;
  xml::ForEachDescendant(root, [&](xmlNode* node) {
    seen.push_back(std::to_string(node->type) + ":" +
                   (node->name ? reinterpret_cast<const char*>(node->name) : ""));
    return true;
  });
  // Nodes come in document order: publisher, its reference, then title and title's text node. The
  // entity's replacement text never appears, and the root itself is not visited.
  const std::vector<std::string> expected = {
      std::to_string(XML_ELEMENT_NODE) + ":publisher", std::to_string(XML_ENTITY_REF_NODE) + ":pub",
      std::to_string(XML_ELEMENT_NODE) + ":title", std::to_string(XML_TEXT_NODE) + ":text"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace tarnwell
