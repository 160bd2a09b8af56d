#include "platform/epub_package.h"

#include <unordered_set>

#include "platform/book_links.h"
#include "platform/book_loader.h"
#include "platform/xml_tree.h"

namespace tarnwell {
namespace {

constexpr std::string_view kOpfNamespace = "http://www.idpf.org/2007/opf";

struct ManifestItem {
  std::string href;
  BookLink link;
  std::string mediaType;
  std::string properties;
  std::string fallback;
};

bool IsContentDocument(std::string_view mediaType, std::string_view entry) {
  if (mediaType == "application/xhtml+xml" || mediaType == "text/html" ||
      mediaType == "text/x-oeb1-document") {
    return true;
  }
  // Careless packers leave the type out; the name still tells.
  return mediaType.empty() && (entry.ends_with(".xhtml") || entry.ends_with(".html") ||
                               entry.ends_with(".htm") || entry.ends_with(".xml"));
}

// Books hold a few hundred documents at most; a spine far longer is hostile,
// and reading each of its items would take minutes.
constexpr std::size_t kMaxSpineItems = 10'000;

// A name from the file, shown in a message: short, and nothing unprintable.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text.substr(0, 200)) {
    quoted.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  }
  return quoted + "\"";
}

// The items in document order, and by id (the first of each id).
struct Manifest {
  std::vector<ManifestItem> items;
  std::unordered_map<std::string, std::size_t> byId;

  const ManifestItem* Find(const std::string& id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : &items[found->second];
  }
};

Manifest ReadManifest(std::string_view entry, const xmlNode* package) {
  Manifest manifest;
  const xmlNode* list = xml::FirstChild(package, "manifest");
  for (const xmlNode* item = list ? list->children : nullptr; item; item = item->next) {
    if (!xml::IsElement(item, "item")) continue;
    const auto id = xml::Attribute(item, "id");
    const auto href = xml::Attribute(item, "href");
    if (!id || !href) continue;
    if (!manifest.byId.try_emplace(*id, manifest.items.size()).second) continue;
    manifest.items.push_back({*href, ResolveBookLink(entry, *href),
                              xml::Attribute(item, "media-type").value_or(""),
                              xml::Attribute(item, "properties").value_or(""),
                              xml::Attribute(item, "fallback").value_or("")});
  }
  return manifest;
}

// The item itself when it is a content document, else the first content
// document along its fallback chain; nullptr when there is none.
const ManifestItem* ReadableItem(const Manifest& manifest, const ManifestItem* item) {
  std::unordered_set<const ManifestItem*> seen;
  while (item && seen.insert(item).second) {
    if (IsContentDocument(item->mediaType, item->link.entry)) return item;
    item = manifest.Find(item->fallback);
  }
  return nullptr;
}

void ReadSpine(std::string_view entry, const xmlNode* spine, const Manifest& manifest,
               EpubPackage& package) {
  std::vector<EpubSpineItem> nonLinear;
  for (const xmlNode* itemref = spine->children; itemref; itemref = itemref->next) {
    if (!xml::IsElement(itemref, "itemref")) continue;
    const std::string idref = xml::Attribute(itemref, "idref").value_or("");
    const ManifestItem* named = manifest.Find(idref);
    if (!named) {
      throw BookLoadError("the spine of " + std::string(entry) + " names " + Quoted(idref) +
                          ", which its manifest lacks");
    }
    const ManifestItem* item = ReadableItem(manifest, named);
    if (!item) continue;
    if (item->link.kind != BookLink::Kind::kInside) {
      throw BookLoadError("the spine of " + std::string(entry) + " names " + Quoted(item->href) +
                          ", which leads outside the book");
    }
    if (package.spine.size() + nonLinear.size() >= kMaxSpineItems) {
      throw BookLoadError("the spine of " + std::string(entry) + " names more than " +
                          std::to_string(kMaxSpineItems) + " documents, more than any book holds");
    }
    const bool linear = xml::Attribute(itemref, "linear").value_or("yes") != "no";
    (linear ? package.spine : nonLinear).push_back({item->link.entry, linear});
  }
  package.spine.insert(package.spine.end(), nonLinear.begin(), nonLinear.end());
}

// "#id" of a <meta refines="#id" property="..."> and its value.
std::unordered_map<std::string, std::string> Refinements(const xmlNode* metadata,
                                                         std::string_view property) {
  std::unordered_map<std::string, std::string> values;
  xml::ForEachDescendant(metadata, [&](xmlNode* node) {
    if (xml::IsElement(node, "meta") && xml::Attribute(node, "property") == property) {
      const auto refines = xml::Attribute(node, "refines");
      if (refines && refines->starts_with('#')) {
        values.try_emplace(refines->substr(1), xml::CollapsedText(node));
      }
    }
    return true;
  });
  return values;
}

void ReadMetadata(const xmlNode* package, EpubPackage& result) {
  const xmlNode* metadata = xml::FirstChild(package, "metadata");
  if (!metadata) return;
  const auto titleTypes = Refinements(metadata, "title-type");
  const auto roles = Refinements(metadata, "role");
  std::vector<std::string> authors;
  std::vector<std::string> creators;
  xml::ForEachDescendant(metadata, [&](xmlNode* node) {
    const std::string id = xml::Attribute(node, "id").value_or("");
    if (xml::IsElement(node, "title")) {
      const std::string title = xml::CollapsedText(node);
      const auto type = titleTypes.find(id);
      const bool main = type != titleTypes.end() && type->second == "main";
      if (!title.empty() && (result.title.empty() || main)) result.title = title;
    } else if (xml::IsElement(node, "creator")) {
      const std::string name = xml::CollapsedText(node);
      if (name.empty()) return false;
      std::string role = xml::NamespacedAttribute(node, kOpfNamespace, "opf:role").value_or("");
      if (const auto refined = roles.find(id); refined != roles.end()) role = refined->second;
      creators.push_back(name);
      if (role.empty() || role == "aut") authors.push_back(name);
    } else if (xml::IsElement(node, "language") && result.language.empty()) {
      result.language = xml::CollapsedText(node);
    }
    return node->type == XML_ELEMENT_NODE;
  });
  for (const auto& name : authors.empty() ? creators : authors) {
    if (!result.author.empty()) result.author += ", ";
    result.author += name;
  }
}

}  // namespace

std::string PackageEntryOf(std::string_view containerXml) {
  const xml::Document document = xml::ParseXml(containerXml, true);
  const xmlNode* root = xml::RootElement(document);
  // The first rootfile that is a package document, else the first of any type.
  std::vector<std::pair<BookLink, bool>> rootfiles;
  if (root) {
    xml::ForEachDescendant(root, [&](xmlNode* node) {
      if (!xml::IsElement(node, "rootfile")) return true;
      if (const auto path = xml::Attribute(node, "full-path")) {
        // Paths in the container are relative to the book's top folder.
        rootfiles.emplace_back(ResolveBookLink("", *path), xml::Attribute(node, "media-type") ==
                                                               "application/oebps-package+xml");
      }
      return false;
    });
  }
  for (const bool packageOnly : {true, false}) {
    for (const auto& [link, isPackage] : rootfiles) {
      if (packageOnly && !isPackage) continue;
      if (link.kind != BookLink::Kind::kInside) {
        throw BookLoadError("META-INF/container.xml names a package document outside the book");
      }
      return link.entry;
    }
  }
  throw BookLoadError("META-INF/container.xml names no package document");
}

EpubPackage ReadPackage(std::string_view entry, std::string_view bytes) {
  const xml::Document document = xml::ParseXml(bytes, true);
  const xmlNode* package = xml::RootElement(document);
  if (!package) {
    throw BookLoadError("its package document " + std::string(entry) + " is not readable XML");
  }
  const xmlNode* spine = xml::FirstChild(package, "spine");
  if (!spine) {
    throw BookLoadError("its package document " + std::string(entry) + " has no spine");
  }
  EpubPackage result;
  ReadMetadata(package, result);
  const Manifest manifest = ReadManifest(entry, package);
  ReadSpine(entry, spine, manifest, result);
  for (const ManifestItem& item : manifest.items) {
    if (item.link.kind != BookLink::Kind::kInside) continue;
    result.mediaTypes.try_emplace(item.link.entry, item.mediaType);
    if (xml::HasToken(item.properties, "nav") && result.navEntry.empty()) {
      result.navEntry = item.link.entry;
    }
    if (item.mediaType == "application/pls+xml") result.lexiconEntries.push_back(item.link.entry);
    // The NCX is the one the spine names, else the first the manifest holds.
    if (item.mediaType == "application/x-dtbncx+xml" && result.ncxEntry.empty()) {
      result.ncxEntry = item.link.entry;
    }
  }
  const ManifestItem* toc = manifest.Find(xml::Attribute(spine, "toc").value_or(""));
  if (toc && toc->link.kind == BookLink::Kind::kInside) result.ncxEntry = toc->link.entry;
  return result;
}

}  // namespace tarnwell
