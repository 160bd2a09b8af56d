/*
 * Builds a flat, levelled table of contents from an EPUB 3 navigation document or an EPUB 2 NCX.
 * Each reader parses the bytes, finds the top list (the first ol of the toc nav, or the navmap),
 * and passes two callbacks to ReadNested: one lists an entry's child entries, the other turns one
 * entry into a ContentsLink. ReadNested walks the tree depth-first with its own stack and sets
 * each link's level. Targets are resolved against `entry` with ResolveBookLink.
 */
#include "platform/epub_contents.h"

#include <algorithm>
#include <utility>

#include "platform/xml_tree.h"

namespace tarnwell {
namespace {

// Walks nested lists without recursion: `children` gives an entry's own
// entries, and `read` makes a link of one.
template <typename Children, typename Read>
std::vector<ContentsLink> ReadNested(const xmlNode* list, Children children, Read read) {
  std::vector<ContentsLink> links;
  std::vector<std::pair<const xmlNode*, int>> pending;  // a stack: the next entry on top
  const auto push = [&](const xmlNode* parent, int level) {
    const std::size_t first = pending.size();
    children(parent, [&](const xmlNode* child) { pending.emplace_back(child, level); });
    // Children are pushed in order and then reversed, so the first child is on top and the output
    // keeps document order.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  };
  push(list, 1);
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    ContentsLink link = read(node);
    link.level = level;
    // An entry with neither a title nor a target is dropped, but its children are still pushed
    // below.
    if (!link.title.empty() || link.hasTarget) links.push_back(std::move(link));
    // Example: a level-1 entry with two children pushes them at level 2, and they are popped
    // before that entry's next sibling, giving pre-order.
    push(node, level + 1);
  }
  return links;
}

const xmlNode* TocNav(const xmlNode* root) {
  const xmlNode* first = nullptr;
  const xmlNode* toc = nullptr;
  xml::ForEachDescendant(root, [&](xmlNode* node) {
    if (toc || !xml::IsElement(node, "nav")) return !toc;
    if (!first) first = node;
    const auto type = xml::NamespacedAttribute(node, xml::kOpsNamespace, "epub:type");
    const auto role = xml::Attribute(node, "role");
    // A nav marked toc by epub:type or by role wins; with none marked, the first nav met is used.
    if ((type && xml::HasToken(*type, "toc")) || (role && xml::HasToken(*role, "doc-toc"))) {
      toc = node;
    }
    return false;
  });
  return toc ? toc : first;
}

}  // namespace

std::vector<ContentsLink> ReadNavigationContents(std::string_view entry, std::string_view bytes) {
  const xml::Document document = xml::ParseMarkup(bytes);
  const xmlNode* root = xml::RootElement(document);
  const xmlNode* nav = root ? TocNav(root) : nullptr;
  const xmlNode* list = nav ? xml::FirstDescendant(nav, "ol") : nullptr;
  if (!list) return {};
  // An entry is an <li>: its label (<a href> or <span>), then perhaps an <ol>
  // of its own entries.
  const auto items = [](const xmlNode* node, const auto& add) {
    // The first call gets the ol itself and later calls get an li, which looks for its own ol
    // child, so one lambda serves both.
    const xmlNode* ol = xml::IsElement(node, "ol") ? node : xml::FirstChild(node, "ol");
    for (const xmlNode* child = ol ? ol->children : nullptr; child; child = child->next) {
      if (xml::IsElement(child, "li")) add(child);
    }
  };
  return ReadNested(list, items, [&](const xmlNode* item) {
    ContentsLink link;
    for (const xmlNode* child = item->children; child; child = child->next) {
      // Text nodes and a nested ol are skipped, and only the first other element child is the
      // label.
      if (child->type != XML_ELEMENT_NODE || xml::IsElement(child, "ol")) continue;
      link.title = xml::CollapsedText(child);
      if (const auto href =
              xml::IsElement(child, "a") ? xml::Attribute(child, "href") : std::nullopt) {
        link.hasTarget = true;
        link.target = ResolveBookLink(entry, *href);
      }
      // The loop stops after that label, whether it was an a with an href or a span that gives a
      // title without a target.
      break;
    }
    return link;
  });
}

std::vector<ContentsLink> ReadNcxContents(std::string_view entry, std::string_view bytes) {
  const xml::Document document = xml::ParseXml(bytes, true);
  const xmlNode* root = xml::RootElement(document);
  const xmlNode* map = root ? xml::FirstDescendant(root, "navmap") : nullptr;
  if (!map) return {};
  const auto points = [](const xmlNode* node, const auto& add) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (xml::IsElement(child, "navpoint")) add(child);
    }
  };
  // Both the navmap and each navpoint hold their entries as direct navpoint children, so one
  // lambda serves every level.
  return ReadNested(map, points, [&](const xmlNode* point) {
    ContentsLink link;
    const xmlNode* label = xml::FirstChild(point, "navlabel");
    // A point without a label text keeps an empty title; if it also has no content src, ReadNested
    // drops it.
    if (const xmlNode* text = xml::FirstChild(label, "text")) link.title = xml::CollapsedText(text);
    const xmlNode* content = xml::FirstChild(point, "content");
    if (const auto source = content ? xml::Attribute(content, "src") : std::nullopt) {
      link.hasTarget = true;
      link.target = ResolveBookLink(entry, *source);
    }
    return link;
  });
}

}  // namespace tarnwell
