#include "platform/epub_encryption.h"

#include <algorithm>
#include <array>

#include "platform/book_links.h"
#include "platform/book_loader.h"
#include "platform/xml_tree.h"
#include "platform/zip_archive.h"

namespace tarnwell {
namespace {

// The IDPF's and Adobe's font obfuscation.
constexpr std::array<std::string_view, 2> kFontObfuscations = {"http://www.idpf.org/2008/embedding",
                                                               "http://ns.adobe.com/pdf/enc#RC"};

bool IsFontType(std::string_view type) {
  return type.starts_with("font/") || type.starts_with("application/font-") ||
         type.starts_with("application/x-font") || type == "application/vnd.ms-opentype";
}

bool IsFont(const std::string& entry, const EpubPackage& package) {
  const auto declared = package.mediaTypes.find(entry);
  if (declared != package.mediaTypes.end() && !declared->second.empty()) {
    return IsFontType(declared->second);
  }
  for (const std::string_view ending : {".ttf", ".otf", ".woff", ".woff2", ".ttc"}) {
    if (entry.size() >= ending.size() &&
        std::equal(ending.rbegin(), ending.rend(), entry.rbegin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      return true;
    }
  }
  return false;
}

bool IsFontObfuscation(std::string_view algorithm) {
  for (const std::string_view known : kFontObfuscations) {
    if (algorithm == known) return true;
  }
  return false;
}

}  // namespace

void CheckNotProtected(std::string_view encryptionXml, const EpubPackage& package) {
  const xml::Document document = xml::ParseXml(encryptionXml, false);
  const xmlNode* root = xml::RootElement(document);
  if (!root)
    throw BookLoadError("its list of encrypted files (META-INF/encryption.xml) is damaged");
  bool protectedContent = false;
  xml::ForEachDescendant(root, [&](xmlNode* node) {
    if (protectedContent || !xml::IsElement(node, "encrypteddata")) return !protectedContent;
    const xmlNode* method = xml::FirstChild(node, "encryptionmethod");
    const std::string algorithm =
        method ? xml::Attribute(method, "Algorithm").value_or("") : std::string();
    const xmlNode* data = xml::FirstChild(node, "cipherdata");
    const xmlNode* reference = xml::FirstChild(data, "cipherreference");
    // Names in the list are relative to the book's top folder.
    const BookLink target =
        ResolveBookLink("", reference ? xml::Attribute(reference, "URI").value_or("") : "");
    protectedContent = !IsFontObfuscation(algorithm) || target.kind != BookLink::Kind::kInside ||
                       !IsFont(target.entry, package);
    return false;
  });
  if (protectedContent) throw BookLoadError(std::string(kProtectedBookMessage));
}

}  // namespace tarnwell
