// Whether an EPUB's META-INF/encryption.xml leaves the book readable.
#pragma once

#include <string_view>

#include "platform/epub_package.h"

namespace tarnwell {

// Throws BookLoadError("This book is protected and cannot be read") when the
// encryption list names any file encrypted other than a font obfuscated with
// one of the font obfuscation algorithms (which only stops a font being taken
// out of the book, and which the reader does not need undone: it shows no
// embedded font). Throws BookLoadError saying so when the list is not
// readable XML.
void CheckNotProtected(std::string_view encryptionXml, const EpubPackage& package);

}  // namespace tarnwell
