// ZIP archives made by the tests, with libzip: books in EPUB form and the
// damaged or hostile archives the readers must refuse.
#pragma once

#include <string>
#include <vector>

namespace tarnwell::test {

struct ZipEntry {
  std::string name;  // stored as given, "../" and leading "/" included
  std::string bytes;
  bool compressed = true;  // deflated, else stored
  bool encrypted = false;  // AES-256 with a password the reader never has
};

// The archive's bytes, its entries in the order given. Throws
// std::runtime_error when libzip cannot make it.
std::string MakeZip(const std::vector<ZipEntry>& entries);

}  // namespace tarnwell::test
